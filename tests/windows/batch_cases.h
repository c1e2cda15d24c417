// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The batch files the editor writes on Windows, for paths that a batch line
// could spoil: blanks, '%', the command interpreter's special characters,
// characters beyond ASCII and drive roots. The editor's batch-line unit
// writes each case's file (batchlines/write_batch_files.cpp); the command
// interpreter runs it with a stand-in that records what it received
// (test_batch_lines.cpp). Texts are UTF-8.
//
// Each case has folders of its own, so cases can run at once.

#include <string>
#include <vector>

namespace batchcases {

enum class Command { Run, Console, CrossRef, PrettyPrinter };

struct BatchCase {
    std::string name;
    Command command;
    // The editor's state, as it holds it on Windows.
    std::string zelCompiler;
    std::string IDEDirectory;
    std::string fileNameWithPath;
    std::string commandLineArgs;
    // What the started program receives: where the command interpreter
    // found it, its working directory and its arguments.
    std::string program;
    std::string workingDirectory;
    std::vector<std::string> arguments;
};

// Where the batch file goes and runs: the document's folder for Run and
// Console, the IDE's folder for Cross Ref, and for Zel pp the working
// directory the editor has after start-up, which is the IDE's folder too.
inline std::string batchFileName(Command command) {
    switch (command) {
        case Command::Run:
            return "docomp.bat";
        case Command::Console:
            return "dorun-repl.bat";
        case Command::CrossRef:
            return "dorun-cross.bat";
        case Command::PrettyPrinter:
            return "dorun-zelpp.bat";
    }
    return {};
}

// "\xC3\xBC" is u with diaeresis, which the console's code page 437 holds.
inline const std::vector<BatchCase>& batchCases() {
    static const std::vector<BatchCase> cases = {
        {"RunWithBlanksAndPercent",
         Command::Run,
         "C:\\zelbatch\\run\\tools 100%\\zelmar.exe",
         "C:\\zelbatch\\run\\ide",
         "C:\\zelbatch\\run\\my %PATH% docs\\demo 50%.zel",
         "10 20",
         "C:\\zelbatch\\run\\tools 100%\\zelmar.exe",
         "C:\\zelbatch\\run\\my %PATH% docs",
         {"--no-color", "C:\\zelbatch\\run\\my %PATH% docs\\demo 50%.zel", "10", "20"}},
        {"RunArgumentsSplitAtBlanks",
         Command::Run,
         "C:\\zelbatch\\args\\zelmar.exe",
         "C:\\zelbatch\\args\\ide",
         "C:\\zelbatch\\args\\demo.zel",
         "-v  \"two words\" last",
         "C:\\zelbatch\\args\\zelmar.exe",
         "C:\\zelbatch\\args",
         {"--no-color", "C:\\zelbatch\\args\\demo.zel", "-v", "two words", "last"}},
        {"RunWithoutArguments",
         Command::Run,
         "C:\\zelbatch\\noargs\\zelmar.exe",
         "C:\\zelbatch\\noargs\\ide",
         "C:\\zelbatch\\noargs\\demo.zel",
         "",
         "C:\\zelbatch\\noargs\\zelmar.exe",
         "C:\\zelbatch\\noargs",
         {"--no-color", "C:\\zelbatch\\noargs\\demo.zel"}},
        {"RunWithTheInterpretersSpecialCharacters",
         Command::Run,
         "C:\\zelbatch\\special\\R&D (v1) ^2\\zelmar.exe",
         "C:\\zelbatch\\special\\ide",
         "C:\\zelbatch\\special\\a;b,c=d & e\\demo.zel",
         "",
         "C:\\zelbatch\\special\\R&D (v1) ^2\\zelmar.exe",
         "C:\\zelbatch\\special\\a;b,c=d & e",
         {"--no-color", "C:\\zelbatch\\special\\a;b,c=d & e\\demo.zel"}},
        {"RunBeyondAscii",
         Command::Run,
         "C:\\zelbatch\\j\xC3\xBCrgen\\zelmar.exe",
         "C:\\zelbatch\\j\xC3\xBCrgen\\ide",
         "C:\\zelbatch\\j\xC3\xBCrgen\\m\xC3\xBC"
         "de.zel",
         "",
         "C:\\zelbatch\\j\xC3\xBCrgen\\zelmar.exe",
         "C:\\zelbatch\\j\xC3\xBCrgen",
         {"--no-color",
          "C:\\zelbatch\\j\xC3\xBCrgen\\m\xC3\xBC"
          "de.zel"}},
        {"RunInADriveRoot",
         Command::Run,
         "C:\\zelbatch\\root\\zelmar.exe",
         "C:\\zelbatch\\root\\ide",
         "D:\\zelbatch-run.zel",
         "",
         "C:\\zelbatch\\root\\zelmar.exe",
         "D:\\",
         {"--no-color", "D:\\zelbatch-run.zel"}},
        {"Console",
         Command::Console,
         "C:\\zelbatch\\console\\tools 100%\\zelmar.exe",
         "C:\\zelbatch\\console\\ide",
         "C:\\zelbatch\\console\\my docs\\demo.zel",
         "",
         "C:\\zelbatch\\console\\tools 100%\\zelmar.exe",
         "C:\\zelbatch\\console\\my docs",
         {"--no-color"}},
        {"CrossRefFindsTheCrossReferencerInTheIdesFolder",
         Command::CrossRef,
         "",
         "C:\\zelbatch\\cross\\ide 100%",
         "C:\\zelbatch\\cross\\my %USERNAME% docs\\demo.zel",
         "",
         "C:\\zelbatch\\cross\\ide 100%\\zelcrossref.exe",
         "C:\\zelbatch\\cross\\ide 100%",
         {"C:\\zelbatch\\cross\\my %USERNAME% docs\\demo.zel"}},
        {"CrossRefOfADocumentInADriveRoot",
         Command::CrossRef,
         "",
         "C:\\zelbatch\\crossroot\\ide",
         "D:\\zelbatch-cross.zel",
         "",
         "C:\\zelbatch\\crossroot\\ide\\zelcrossref.exe",
         "C:\\zelbatch\\crossroot\\ide",
         {"D:\\zelbatch-cross.zel"}},
        {"PrettyPrinter",
         Command::PrettyPrinter,
         "C:\\zelbatch\\pp\\tools 100%\\zelmar.exe",
         "C:\\zelbatch\\pp\\ide %OS%",
         "C:\\zelbatch\\pp\\my docs\\demo.zel",
         "",
         "C:\\zelbatch\\pp\\tools 100%\\zelmar.exe",
         "C:\\zelbatch\\pp\\ide %OS%",
         {"C:\\zelbatch\\pp\\ide %OS%\\zelpp.zel", "C:\\zelbatch\\pp\\my docs\\demo.zel"}},
        {"PrettyPrinterWithTheIdeInADriveRoot",
         Command::PrettyPrinter,
         "C:\\zelbatch\\pproot\\zelmar.exe",
         "D:\\",
         "C:\\zelbatch\\pproot\\demo.zel",
         "",
         "C:\\zelbatch\\pproot\\zelmar.exe",
         "D:\\",
         {"D:\\zelpp.zel", "C:\\zelbatch\\pproot\\demo.zel"}},
    };
    return cases;
}

// Cross Ref with the real cross-referencer in the IDE's folder.
inline const BatchCase& realCrossReferenceCase() {
    static const BatchCase crossReference = {
        "RealCrossReferencer",
        Command::CrossRef,
        "",
        "C:\\zelbatch\\real\\ide",
        "C:\\zelbatch\\real\\my 100% docs\\demo.zel",
        "",
        "",
        "",
        {},
    };
    return crossReference;
}

}  // namespace batchcases
