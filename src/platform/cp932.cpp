#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {

// One converter per direction for the whole run: opening iconv costs more
// than converting a typical line.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        // A failed iconv_open returns -1 cast to iconv_t, which must not be passed to iconv_close.
        if (valid())
            iconv_close(cd_);
    }
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return cd_; }
    std::mutex &mutex() { return mutex_; }

private:
    iconv_t cd_;
    std::mutex mutex_;
};

Converter &encoder()
{
    // Naming the byte order keeps iconv from writing a byte order mark, and little-endian units
    // match QString's memory on a little-endian machine.
    static Converter c("CP932", "UTF-16LE");
    return c;
}

Converter &decoder()
{
    static Converter c("UTF-16LE", "CP932");
    return c;
}

Converter &utf8Decoder()
{
    static Converter c("UTF-8", "CP932");
    return c;
}

Converter &utf8Encoder()
{
    static Converter c("CP932", "UTF-8");
    return c;
}

// Output of a conversion as bytes, for QByteArray and for the UTF-16 of a QString.
qsizetype byteSize(const QByteArray &out) { return out.size(); }
char *byteData(QByteArray &out) { return out.data(); }
void resizeBytes(QByteArray &out, qsizetype bytes) { out.resize(bytes); }
qsizetype byteSize(const QString &out) { return out.size() * 2; }
char *byteData(QString &out) { return reinterpret_cast<char *>(out.data()); }
void resizeBytes(QString &out, qsizetype bytes) { out.resize(bytes / 2); }

// Converts `size` bytes at `in` with `conv`, appended to `out` after its
// first `used` bytes; returns the bytes used then. What `conv` cannot convert
// is skipped by `skip(in, left)` bytes and written as `substitute`.
template <typename Out, typename Skip>
qsizetype convertRun(Converter &conv, const char *in, size_t inLeft, Out &out, qsizetype used, const char *substitute,
                     qsizetype substituteSize, Skip skip)
{
    iconv(conv.handle(), nullptr, nullptr, nullptr, nullptr);
    const qsizetype room = qsizetype(inLeft) * 2 + 8;
    if (byteSize(out) - used < room)
        resizeBytes(out, used + room);
    char *src = const_cast<char *>(in);
    char *dst = byteData(out) + used;
    size_t outLeft = size_t(byteSize(out) - used);
    auto grow = [&] {
        const qsizetype done = dst - byteData(out);
        resizeBytes(out, byteSize(out) * 2);
        dst = byteData(out) + done;
        outLeft = size_t(byteSize(out) - done);
    };
    while (inLeft > 0) {
        if (iconv(conv.handle(), &src, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // EILSEQ or EINVAL: no code for what starts here.
        const size_t skipped = skip(src, inLeft);
        src += skipped;
        inLeft -= skipped;
        if (outLeft < size_t(substituteSize))
            grow();
        for (qsizetype i = 0; i < substituteSize; ++i)
            *dst++ = substitute[i];
        outLeft -= size_t(substituteSize);
    }
    return dst - byteData(out);
}

// Both encodings write ASCII as its own single byte (checked for every
// code), which is most of a ledger file: ASCII is copied as it is and only
// the runs around other characters go through iconv. A run ends at an ASCII
// unit that follows an ASCII unit, so that no unit a converter could read as
// the second half of a character is ever cut off from its first half.
template <typename Unit, typename Out, typename Convert>
void convertMostlyAscii(const Unit *in, qsizetype n, Out &out, qsizetype perUnit, Convert convertNonAscii)
{
    qsizetype used = 0;
    resizeBytes(out, n * perUnit);
    qsizetype i = 0;
    while (i < n) {
        qsizetype ascii = i;
        while (ascii < n && in[ascii] < 0x80)
            ++ascii;
        if (byteSize(out) - used < (ascii - i) * perUnit)
            resizeBytes(out, used + (ascii - i) * perUnit);
        char *dst = byteData(out) + used;
        for (qsizetype k = i; k < ascii; ++k) {
            dst[(k - i) * perUnit] = char(in[k]);
            if (perUnit == 2)
                dst[(k - i) * 2 + 1] = 0;
        }
        used += (ascii - i) * perUnit;
        if (ascii == n)
            break;
        qsizetype end = ascii + 1;
        while (end < n && (in[end] >= 0x80 || in[end - 1] >= 0x80))
            ++end;
        used = convertNonAscii(in + ascii, end - ascii, used);
        i = end;
    }
    resizeBytes(out, used);
}

} // namespace

namespace Cp932 {

QByteArray encode(const QString &text, bool *ok, char substitute)
{
    if (ok)
        *ok = true;
    QByteArray out;
    if (text.isEmpty())
        return out;
    Converter &conv = encoder();
    std::lock_guard<std::mutex> lock(conv.mutex());
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    convertMostlyAscii(units, text.size(), out, 1, [&](const char16_t *run, qsizetype size, qsizetype used) {
        // A surrogate pair counts as one character.
        return convertRun(conv, reinterpret_cast<const char *>(run), size_t(size) * 2, out, used, &substitute, 1,
                          [&](const char *at, size_t left) {
                              const QChar c(static_cast<char16_t>(uchar(at[0]) | (uchar(at[1]) << 8)));
                              if (ok)
                                  *ok = false;
                              return (c.isHighSurrogate() && left >= 4) ? size_t(4) : size_t(2);
                          });
    });
    return out;
}

namespace {
const char kReplacementUtf16[] = {char(0xFD), char(0xFF)};
const char kReplacementUtf8[] = {char(0xEF), char(0xBF), char(0xBD)};

// An invalid byte, or a lead byte cut off at the end, is skipped alone.
size_t skipOneByte(const char *, size_t) { return 1; }
} // namespace

QString decode(QByteArrayView bytes)
{
    QString out;
    if (bytes.isEmpty())
        return out;
    Converter &conv = decoder();
    std::lock_guard<std::mutex> lock(conv.mutex());
    const uchar *units = reinterpret_cast<const uchar *>(bytes.data());
    convertMostlyAscii(units, bytes.size(), out, 2, [&](const uchar *run, qsizetype size, qsizetype used) {
        return convertRun(conv, reinterpret_cast<const char *>(run), size_t(size), out, used, kReplacementUtf16, 2,
                          skipOneByte);
    });
    return out;
}

void decodeToUtf8(QByteArrayView bytes, QByteArray *out)
{
    out->resize(0);
    if (bytes.isEmpty())
        return;
    Converter &conv = utf8Decoder();
    std::lock_guard<std::mutex> lock(conv.mutex());
    const uchar *units = reinterpret_cast<const uchar *>(bytes.data());
    convertMostlyAscii(units, bytes.size(), *out, 1, [&](const uchar *run, qsizetype size, qsizetype used) {
        return convertRun(conv, reinterpret_cast<const char *>(run), size_t(size), *out, used, kReplacementUtf8, 3,
                          skipOneByte);
    });
}

void encodeUtf8(QByteArrayView utf8, QByteArray *out, char substitute)
{
    out->resize(0);
    if (utf8.isEmpty())
        return;
    Converter &conv = utf8Encoder();
    std::lock_guard<std::mutex> lock(conv.mutex());
    const uchar *units = reinterpret_cast<const uchar *>(utf8.data());
    convertMostlyAscii(units, utf8.size(), *out, 1, [&](const uchar *run, qsizetype size, qsizetype used) {
        return convertRun(conv, reinterpret_cast<const char *>(run), size_t(size), *out, used, &substitute, 1,
                          [](const char *at, size_t left) {
                              // A character without a code is skipped whole: its lead byte gives its length.
                              const uchar lead = uchar(*at);
                              const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                              return std::min(length, left);
                          });
    });
}

bool canEncode(const QString &text)
{
    bool ok = true;
    encode(text, &ok);
    return ok;
}

int charWidth(QChar c)
{
    // The width follows from the code alone, so a character CP932 cannot hold counts 2 here,
    // although encode writes one substitute byte for it.
    const char16_t u = c.unicode();
    if (u < 0x80 || u == 0x00A5 || u == 0x203E || (u >= 0xFF61 && u <= 0xFF9F))
        return 1;
    return 2;
}

int byteWidth(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The low half is stepped over, so a surrogate pair counts 2 in total rather than 4.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        n += charWidth(c);
    }
    return n;
}

QString cutToBytes(const QString &text, int bytes)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        int len = (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const int w = charWidth(c);
        // Cutting "aあb" to 2 bytes keeps "a": the next character would bring the count to 3. A
        // limit of zero or less gives an empty text.
        if (used + w > bytes)
            break;
        used += w;
        i += len;
    }
    return text.left(i);
}

} // namespace Cp932
