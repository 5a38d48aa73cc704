// CP932 on the Linux host: the C library's iconv, whose tables are those of Windows code page 932.

#include "Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr char ReplacementUtf8[] = "\xEF\xBF\xBD";

class TIconv {
public:
    TIconv(const char* to, const char* from) : Cd(::iconv_open(to, from)) {}
    ~TIconv() {
        if (Valid())
            ::iconv_close(Cd);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    bool Valid() const { return Cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + inLeft) as it can, appending to out. Returns 0 when all input
    // is used, else the errno that stopped it (EILSEQ or EINVAL) with in/inLeft at the bad byte.
    int Convert(const char*& in, std::size_t& inLeft, std::string& out) {
        char chunk[1024];
        for (;;) {
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            // iconv's prototype is not const-correct; it never writes through the input pointer.
            char* inPtr = const_cast<char*>(in);
            const std::size_t rc = ::iconv(Cd, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
            in = inPtr;
            out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
            if (error == E2BIG)
                continue;
            if (error != 0)
                ::iconv(Cd, nullptr, nullptr, nullptr, nullptr);
            return error;
        }
    }

private:
    iconv_t Cd;
};

// Width of the UTF-8 sequence that starts with `lead`; a bad sequence is skipped by it, never
// past the end of the text.
std::size_t Utf8Width(unsigned char lead) {
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// CP932 holds ASCII as it is, so a text of ASCII alone needs no converter: opening one loads
// the code page's conversion module, and the texts of a start-up are plain ASCII.
bool IsAscii(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

std::string DecodeCp932(const char* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0)
        return {};
    if (IsAscii(bytes, size))
        return std::string(bytes, size);
    std::string utf8;
    utf8.reserve(size * 2);
    TIconv cd("UTF-8", "CP932");
    if (!cd.Valid()) {
        for (std::size_t i = 0; i < size; ++i) {
            if (static_cast<unsigned char>(bytes[i]) < 0x80)
                utf8 += bytes[i];
            else
                utf8 += ReplacementUtf8;
        }
        return utf8;
    }
    const char* in = bytes;
    std::size_t left = size;
    while (left > 0) {
        if (cd.Convert(in, left, utf8) == 0)
            break;
        // A bad byte, or a lead byte with nothing after it within `size`: one mark, then go on.
        utf8 += ReplacementUtf8;
        ++in;
        --left;
    }
    return utf8;
}

std::string EncodeCp932(std::string_view utf8) {
    if (IsAscii(utf8.data(), utf8.size()))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    TIconv cd("CP932", "UTF-8");
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (left > 0) {
        if (cd.Valid()) {
            if (cd.Convert(in, left, out) == 0)
                break;
        } else if (static_cast<unsigned char>(*in) < 0x80) {
            out += *in++;
            --left;
            continue;
        }
        out += '?';
        const std::size_t width = Utf8Width(static_cast<unsigned char>(*in));
        const std::size_t skip = width < left ? width : left;
        in += skip;
        left -= skip;
    }
    return out;
}
