; SPDX-License-Identifier: GPL-3.0-or-later
; The per-user installer of zelide, made by scripts/build-windows-package:
;   makensis -DVERSION=0.1.0 -DFILES=folder -DOUTFILE=setup.exe zelide.nsi
; It needs no administrator. The programs go to the user's own programs
; folder; the Start-menu shortcut starts zelide in the user's IDE folder,
; which holds "zel.ini", the batch files and the user's "zelpp.zel" (the
; Windows counterpart of the menu launcher on Linux). The uninstaller removes
; the programs and the shortcut and keeps that folder.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zelide"
!define IDE_FOLDER "$APPDATA\zelide"
!define SHORTCUT "$SMPROGRAMS\zelide.lnk"

Name "zelide ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\zelide"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${FILES}\zelide.exe"
    File "${FILES}\zelbrackets.exe"
    File "${FILES}\zelcrossref.exe"
    File "${FILES}\zeledhelp.txt"
    File "${FILES}\zeledfragments.txt"
    File "${FILES}\LICENSE.txt"
    File "${FILES}\README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Cross Ref's batch file names zelcrossref.exe without a folder and runs
    ; in the IDE folder, where the command interpreter looks first: the
    ; installer's copy there is always the installed one. Help and fragments
    ; are copied when missing: a file of that name there is the user's.
    SetOutPath "${IDE_FOLDER}"
    File "${FILES}\zelcrossref.exe"
    SetOverwrite off
    File "${FILES}\zeledhelp.txt"
    File "${FILES}\zeledfragments.txt"
    SetOverwrite on

    ; The output folder is the shortcut's working folder: zelide's own.
    CreateShortCut "${SHORTCUT}" "$INSTDIR\zelide.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "zelide"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelide.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\zelide.exe"
    Delete "$INSTDIR\zelbrackets.exe"
    Delete "$INSTDIR\zelcrossref.exe"
    Delete "$INSTDIR\zeledhelp.txt"
    Delete "$INSTDIR\zeledfragments.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The IDE folder stays the user's, less the installer's program.
    Delete "${IDE_FOLDER}\zelcrossref.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
