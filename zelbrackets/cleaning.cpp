// SPDX-License-Identifier: GPL-3.0-or-later
#include "cleaning.h"

#include <cstring>

namespace zelbrackets {

std::string REPLACEIN(std::string_view SEARCHFOR, std::string_view REPLACESTR,
                      std::string_view STR) {
    if (SEARCHFOR.empty()) {
        return std::string(STR);
    }
    std::string DUMMY;
    DUMMY.reserve(STR.size());
    std::size_t from = 0;
    for (std::size_t I = STR.find(SEARCHFOR); I != std::string_view::npos;
         I = STR.find(SEARCHFOR, from)) {
        DUMMY.append(STR.substr(from, I - from)).append(REPLACESTR);
        from = I + SEARCHFOR.size();
    }
    return DUMMY.append(STR.substr(from));
}

std::string DELETETHRU(std::string_view FROMCH, std::string_view TOCH, std::string_view INSTRING) {
    if (FROMCH.size() != 1) {
        return std::string(INSTRING);
    }
    std::string OUTSTRING;
    OUTSTRING.reserve(INSTRING.size());
    const char* PLACE = INSTRING.data();
    const char* const end = PLACE + INSTRING.size();
    const auto find = [end](const char* from, char byte) {
        const void* hit = std::memchr(from, byte, static_cast<std::size_t>(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    while (PLACE < end) {
        // Copying up to and including the opening delimiter...
        const char* opener = find(PLACE, FROMCH[0]);
        OUTSTRING.append(PLACE, opener);
        if (opener == end) {
            break;
        }
        OUTSTRING += FROMCH[0];
        // ...then deleting up to the closing one, which is kept.
        if (TOCH.size() != 1) {
            break;
        }
        const char* closer = find(opener + 1, TOCH[0]);
        if (closer == end) {
            break;
        }
        OUTSTRING += TOCH[0];
        PLACE = closer + 1;
    }
    return OUTSTRING;
}

std::string CLEANSTRINGSCOMMENTS(std::string_view INCODE) {
    std::string CODE = DELETETHRU("\"", "\"", INCODE);
    CODE = REPLACEIN(";;", MAGIC1, CODE);
    CODE = DELETETHRU(MAGIC1, "\n", CODE);
    return REPLACEIN(MAGIC1, ";;", CODE);
}

}  // namespace zelbrackets
