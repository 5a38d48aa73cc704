#include "Win32Fonts.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <vector>

namespace win32 {

namespace {

struct TSubstitutes {
    std::wstring_view Face;
    std::array<std::wstring_view, 6> Faces; // in the order they are tried
};

// The form's faces by their English names, then the Linux build's Gothic faces (which Wine also
// finds), then what a Windows has. Not a proportional face for ＭＳ Ｐゴシック: the digits must be
// 6 pixels wide for a ten-digit cash amount to fit its field.
constexpr TSubstitutes Substitutes[] = {
    {L"ＭＳ Ｐゴシック",
     {L"MS PGothic", L"IPAGothic", L"Noto Sans Mono CJK JP", L"VL Gothic", L"MS Gothic",
      L"ＭＳ ゴシック"}},
    {L"ＭＳ ゴシック",
     {L"MS Gothic", L"IPAGothic", L"Noto Sans Mono CJK JP", L"VL Gothic", L"ＭＳ Ｐゴシック",
      L"MS PGothic"}},
};

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool Installed(std::wstring_view face) {
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    HDC dc = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(dc, &wanted, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, dc);
    return found;
}

} // namespace

HFONT MakeFont(std::wstring_view face, int pixels) {
    // DEFAULT_CHARSET: the face is taken by its name, with its Latin glyphs. A Shift-JIS request
    // lets the mapper pass over the face for one that may have no Latin glyphs at all.
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    face.substr(0, LF_FACESIZE - 1).copy(font.lfFaceName, LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&font);
}

bool FaceDraws(std::wstring_view face, std::wstring_view texts) {
    if (!Installed(face))
        return false;
    HFONT font = MakeFont(face, 12);
    if (font == nullptr)
        return false;
    HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    std::vector<WORD> glyphs(texts.size());
    // The face's own glyphs only: GetGlyphIndicesW does not look into linked fonts.
    const bool drawn =
        ::GetGlyphIndicesW(dc, texts.data(), static_cast<int>(texts.size()), glyphs.data(),
                           GGI_MARK_NONEXISTING_GLYPHS) == static_cast<DWORD>(texts.size()) &&
        std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    return drawn;
}

bool FontInks(HFONT font, std::wstring_view texts) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    std::vector<wchar_t> seen;
    bool inked = true;
    for (const wchar_t c : texts) {
        if (std::iswspace(c) || c == L'\u3000' ||
            std::find(seen.begin(), seen.end(), c) != seen.end())
            continue;
        seen.push_back(c);
        GLYPHMETRICS metrics{};
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        // The size of the glyph's bitmap: 0 when it has no ink, GDI_ERROR when there is none.
        const DWORD size =
            ::GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &identity);
        if (size == 0 || size == GDI_ERROR) {
            inked = false;
            break;
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return inked;
}

std::wstring DrawableFace(std::wstring_view face, std::wstring_view texts) {
    if (FaceDraws(face, texts))
        return std::wstring(face);
    for (const TSubstitutes& entry : Substitutes) {
        if (entry.Face != face)
            continue;
        for (std::wstring_view substitute : entry.Faces)
            if (!substitute.empty() && FaceDraws(substitute, texts))
                return std::wstring(substitute);
    }
    for (std::wstring_view substitute : Substitutes[1].Faces)
        if (FaceDraws(substitute, texts))
            return std::wstring(substitute);
    return std::wstring(face);
}

} // namespace win32
