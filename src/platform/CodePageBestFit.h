#pragma once

#include <QByteArray>

// The character that the Windows conversion to an 8-bit code page writes in place of one the code
// page lacks (its "best fit": a Latin letter without its accent, a fullwidth form as the plain
// one, a box-drawing line as '-' or '+'), or 0 when it writes the default character '?'. The
// caller encodes the returned character; it is one the code page holds whenever Windows gives a
// fit. windows-1251 follows Windows' own table; other single-byte code pages get the fits every
// Windows table of a European code page shares (accented Latin letters, fullwidth forms).
char16_t bestFitCharacter(const QByteArray& codePage, char16_t u);
