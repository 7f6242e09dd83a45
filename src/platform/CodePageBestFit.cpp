#include "platform/CodePageBestFit.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace {

struct Fit {
    char16_t from;
    char16_t to;
};

constexpr char16_t BrokenBar = 0x00A6;
constexpr char16_t NotSign = 0x00AC;
constexpr char16_t Bullet = 0x2022;
constexpr char16_t SmallGhe = 0x0433;
constexpr char16_t CapitalShortU = 0x040E;

// Letters with a stroke or a hook: no decomposition names their base letter.
// clang-format off
constexpr Fit StrokeLetters1251[] = {
    {0x00D8, 'O'}, {0x00F8, 'o'}, {0x0110, 'D'}, {0x0111, 'd'}, {0x0126, 'H'}, {0x0127, 'h'},
    {0x0141, 'L'}, {0x0142, 'l'}, {0x0166, 'T'}, {0x0167, 't'}, {0x0180, 'b'}, {0x0197, 'I'},
    {0x019A, 'l'}, {0x019F, 'O'}, {0x01AB, 't'}, {0x01AE, 'T'}, {0x01E4, 'G'}, {0x01E5, 'g'},
};

// Signs, arrows, box drawings and shapes of windows-1251, sorted.
constexpr Fit Signs1251[] = {
    {0x203C, '!'}, {0x2190, '<'}, {0x2191, '^'}, {0x2192, '>'}, {0x2193, 'v'}, {0x2194, '-'},
    {0x2195, BrokenBar}, {0x21A8, BrokenBar}, {0x2219, Bullet}, {0x221A, 'v'}, {0x221F, 'L'},
    {0x2302, BrokenBar}, {0x2500, '-'}, {0x2502, BrokenBar}, {0x250C, '-'}, {0x2510, NotSign},
    {0x2514, 'L'}, {0x2518, '-'}, {0x251C, '+'}, {0x2524, '+'}, {0x252C, 'T'}, {0x2534, '+'},
    {0x253C, '+'}, {0x2550, '='}, {0x2551, BrokenBar}, {0x2552, '-'}, {0x2553, SmallGhe},
    {0x2554, SmallGhe}, {0x2555, NotSign}, {0x2556, NotSign}, {0x2557, NotSign}, {0x2558, 'L'},
    {0x2559, 'L'}, {0x255A, 'L'}, {0x255B, '-'}, {0x255C, '-'}, {0x255D, '-'}, {0x255E, BrokenBar},
    {0x255F, BrokenBar}, {0x2560, BrokenBar}, {0x2561, BrokenBar}, {0x2562, BrokenBar},
    {0x2563, BrokenBar}, {0x2564, 'T'}, {0x2565, 'T'}, {0x2566, 'T'}, {0x2567, BrokenBar},
    {0x2568, BrokenBar}, {0x2569, BrokenBar}, {0x256A, '+'}, {0x256B, '+'}, {0x256C, '+'},
    {0x2580, '-'}, {0x2584, '-'}, {0x2588, '-'}, {0x258C, BrokenBar}, {0x2590, BrokenBar},
    {0x2591, '-'}, {0x2592, '-'}, {0x2593, '-'}, {0x25A0, BrokenBar}, {0x25AC, '-'}, {0x25B2, '^'},
    {0x25BA, '>'}, {0x25BC, CapitalShortU}, {0x25C4, '<'}, {0x25CB, '0'}, {0x25D8, Bullet},
    {0x25D9, '0'}, {0x263A, 'O'}, {0x263B, 'O'}, {0x263C, '0'}, {0x2640, '+'}, {0x2642, '>'},
    {0x2660, BrokenBar}, {0x2663, BrokenBar}, {0x2665, BrokenBar}, {0x2666, BrokenBar},
    {0x266A, 'd'}, {0x266B, 'd'},
};
// clang-format on

char16_t lookUp(const Fit* begin, const Fit* end, char16_t u) {
    const Fit* f = std::lower_bound(begin, end, u, [](const Fit& a, char16_t b) { return a.from < b; });
    return f != end && f->from == u ? f->to : 0;
}

bool isAsciiLetter(char16_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The ASCII letter a precomposed Latin letter is built on (Ö, Ǖ), else 0.
char16_t baseLetter(char16_t u) {
    const QString d = QString(QChar(u)).normalized(QString::NormalizationForm_D);
    return d.size() > 1 && isAsciiLetter(d.at(0).unicode()) ? d.at(0).unicode() : 0;
}

// The accented letters that windows-1251 writes as their base letter: all of Latin-1 and
// Latin Extended-A, and of Latin Extended-B those with a horn or a caron and a few more.
bool accentedFits1251(char16_t u) {
    if (u >= 0x00C0 && u <= 0x017E)
        return true;
    return u == 0x01A0 || u == 0x01A1 || u == 0x01AF || u == 0x01B0 || (u >= 0x01CD && u <= 0x01DC) || u == 0x01DE ||
           u == 0x01DF || (u >= 0x01E6 && u <= 0x01ED) || u == 0x01F0;
}

} // namespace

char16_t bestFitCharacter(const QByteArray& codePage, char16_t u) {
    if (u >= 0xFF01 && u <= 0xFF5E)
        return char16_t(u - 0xFEE0); // fullwidth ASCII
    if (codePage == "windows-1251") {
        if (const char16_t s = lookUp(std::begin(StrokeLetters1251), std::end(StrokeLetters1251), u))
            return s;
        if (accentedFits1251(u))
            return baseLetter(u);
        return lookUp(std::begin(Signs1251), std::end(Signs1251), u);
    }
    if (u >= 0x00C0 && u <= 0x024F)
        return baseLetter(u);
    return 0;
}
