/*
 * Converts between QString and CP932 through two iconv descriptors kept for the whole run, and
 * counts widths by a rule of its own without iconv. encode and decode follow one pattern: lock the
 * converter, reset it, convert until the input is used up, and on an error either grow the output
 * or replace the offending piece and go on. canEncode runs encode just for its flag, while
 * byteWidth and cutToBytes both build on charWidth.
 */
#include "platform/cp932.h"

#include <iconv.h>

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
    // A descriptor carries conversion state, so two threads must not use it at once.
    std::lock_guard<std::mutex> lock(conv.mutex());
    // Null arguments return the descriptor to its initial state, so nothing left by an earlier
    // call affects this one.
    iconv(conv.handle(), nullptr, nullptr, nullptr, nullptr);

    char *in = reinterpret_cast<char *>(const_cast<char16_t *>(reinterpret_cast<const char16_t *>(text.utf16())));
    size_t inLeft = size_t(text.size()) * 2;
    out.resize(text.size() * 2 + 8);
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        size_t r = iconv(conv.handle(), &in, &inLeft, &dst, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            // The offset is taken before resize, which may move the buffer and leave dst dangling.
            // iconv has already advanced in and inLeft past what it converted, so the loop resumes
            // there.
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: one character (a surrogate pair counts as one) has no code.
        if (ok)
            *ok = false;
        // The unit is rebuilt low byte first. A high surrogate with another unit behind it is
        // skipped as 4 bytes and gets a single substitute; otherwise 2 bytes are skipped.
        const QChar c(static_cast<char16_t>(uchar(in[0]) | (uchar(in[1]) << 8)));
        size_t skip = (c.isHighSurrogate() && inLeft >= 4) ? 4 : 2;
        in += skip;
        inLeft -= skip;
        if (outLeft < 1) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
        }
        *dst++ = substitute;
        --outLeft;
    }
    out.resize(dst - out.data());
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    if (bytes.isEmpty())
        return out;
    Converter &conv = decoder();
    std::lock_guard<std::mutex> lock(conv.mutex());
    iconv(conv.handle(), nullptr, nullptr, nullptr, nullptr);

    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    // A one-byte or two-byte character becomes one UTF-16 unit, so one unit per input byte is
    // normally enough.
    out.resize(bytes.size() + 1);
    char *dst = reinterpret_cast<char *>(out.data());
    size_t outLeft = size_t(out.size()) * 2;
    while (inLeft > 0) {
        size_t r = iconv(conv.handle(), &in, &inLeft, &dst, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            // dst moves in bytes while QString counts two-byte units, hence the halving here and
            // the doubling below.
            const qsizetype used = (dst - reinterpret_cast<char *>(out.data())) / 2;
            out.resize(out.size() * 2);
            dst = reinterpret_cast<char *>(out.data()) + used * 2;
            outLeft = size_t(out.size() - used) * 2;
            continue;
        }
        // An invalid byte, or a lead byte cut off at the end.
        ++in;
        // Only one byte is given up, so the byte after a bad lead byte is tried again as a
        // character of its own.
        --inLeft;
        if (outLeft < 2) {
            const qsizetype used = (dst - reinterpret_cast<char *>(out.data())) / 2;
            out.resize(out.size() * 2);
            dst = reinterpret_cast<char *>(out.data()) + used * 2;
            outLeft = size_t(out.size() - used) * 2;
        }
        const char16_t repl = 0xFFFD;
        dst[0] = char(repl & 0xFF);
        dst[1] = char(repl >> 8);
        dst += 2;
        outLeft -= 2;
    }
    out.resize((dst - reinterpret_cast<char *>(out.data())) / 2);
    return out;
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
