# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=... -DTARGET=... -P crlf.cmake: TARGET is the text of SOURCE
# with CR LF line ends, as every viewer of text files on Windows shows them.
file(READ ${SOURCE} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TARGET} "${text}")
