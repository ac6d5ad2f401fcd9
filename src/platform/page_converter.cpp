#include "platform/page_converter.h"

#include "platform/cp932.h"

#include <QString>

#include <iconv.h>
#include <unicode/ucsdet.h>

#include <cerrno>

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// The names pages use, as iconv names. EUC-JP-MS and CP932 hold the
// vendor characters (①, 髙) the plain tables lack.
QByteArray iconvNameOf(QByteArray charset)
{
    charset = charset.trimmed().toLower();
    if (charset.isEmpty())
        return QByteArray();
    if (charset == "shift_jis" || charset == "shift-jis" || charset == "sjis" || charset == "x-sjis"
        || charset == "ms_kanji" || charset == "csshiftjis" || charset == "windows-31j" || charset == "cp932"
        || charset == "ms932")
        return "CP932";
    if (charset == "euc-jp" || charset == "x-euc-jp" || charset == "eucjp" || charset == "cseucpkdfmtjapanese")
        return "EUC-JP-MS";
    if (charset == "iso-2022-jp" || charset == "csiso2022jp")
        return "ISO-2022-JP";
    if (charset == "utf-8" || charset == "utf8")
        return "UTF-8";
    // Any other name iconv knows (UTF-16, ISO-8859-1 ...).
    iconv_t cd = iconv_open("UTF-16LE", charset.constData());
    if (cd == kNoIconv)
        return QByteArray();
    iconv_close(cd);
    return charset.toUpper();
}

// The value after "charset=" up to the first character that ends a name.
QByteArray charsetAfter(const QByteArray &text, qsizetype from)
{
    const QByteArray lower = text.toLower();
    const qsizetype at = lower.indexOf("charset", from);
    if (at < 0)
        return QByteArray();
    qsizetype i = at + 7;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || text[i] != '=')
        return QByteArray();
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '"' || text[i] == '\''))
        ++i;
    const qsizetype start = i;
    while (i < text.size()) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
              || c == '.' || c == ':'))
            break;
        ++i;
    }
    return text.mid(start, i - start);
}

// The charset of the first <meta> tag that names one, within the page's head.
QByteArray metaCharset(const QByteArray &body)
{
    const QByteArray head = body.left(8192);
    const QByteArray lower = head.toLower();
    qsizetype at = 0;
    while ((at = lower.indexOf("<meta", at)) >= 0) {
        const qsizetype end = lower.indexOf('>', at);
        const QByteArray tag = head.mid(at, end < 0 ? -1 : end - at);
        const QByteArray charset = charsetAfter(tag, 0);
        if (!charset.isEmpty())
            return charset;
        at += 5;
    }
    return QByteArray();
}

QByteArray bomEncoding(const QByteArray &body)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    if (body.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (body.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    return QByteArray();
}

bool hasIso2022JpEscapes(const QByteArray &body)
{
    return body.contains("\x1B$B") || body.contains("\x1B$@") || body.contains("\x1B(J") || body.contains("\x1B(I");
}

bool isValidUtf8(const QByteArray &body)
{
    const auto *p = reinterpret_cast<const unsigned char *>(body.constData());
    const qsizetype n = body.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int follow = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((follow == 2 && cp < 0x800) || (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

// Whether every byte of the page belongs to a character of the encoding.
bool readsAs(const QByteArray &name, const QByteArray &body)
{
    if (name == "UTF-8")
        return isValidUtf8(body);
    // iconv takes the bytes 0x80-0xA0 of EUC-JP as control codes, and so the
    // lead bytes of Shift_JIS katakana; no page text is one.
    if (name == "EUC-JP-MS") {
        for (const char c : body) {
            const uchar u = uchar(c);
            if (u >= 0x80 && u <= 0xA0 && u != 0x8E && u != 0x8F)
                return false;
        }
    }
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == kNoIconv)
        return false;
    char scratch[16 * 1024];
    char *in = const_cast<char *>(body.constData());
    size_t inLeft = size_t(body.size());
    bool clean = true;
    while (inLeft > 0) {
        char *out = scratch;
        size_t outLeft = sizeof scratch;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno != E2BIG) {
            clean = false; // EILSEQ, or a character cut off at the end
            break;
        }
    }
    iconv_close(cd);
    return clean;
}

// ICU's detector between the two 8-bit Japanese encodings; Shift_JIS when it
// cannot tell.
QByteArray detectedJapanese(const QByteArray &body)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return "CP932";
    // The head of the page is enough to tell, and keeps a large page cheap.
    const QByteArray sample = body.left(64 * 1024);
    ucsdet_setText(detector, sample.constData(), int(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = U_SUCCESS(status) ? ucsdet_detectAll(detector, &count, &status) : nullptr;
    QByteArray result = "CP932";
    for (int32_t i = 0; U_SUCCESS(status) && matches && i < count; ++i) {
        UErrorCode nameStatus = U_ZERO_ERROR;
        const char *name = ucsdet_getName(matches[i], &nameStatus);
        if (U_FAILURE(nameStatus) || !name)
            continue;
        const QByteArray n(name);
        if (n == "EUC-JP") {
            result = "EUC-JP-MS";
            break;
        }
        if (n == "Shift_JIS")
            break;
    }
    ucsdet_close(detector);
    return result;
}

// The page decoded; a byte that is no character of the encoding becomes "?".
QString decodeWith(iconv_t cd, const QByteArray &body)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.resize(body.size() * 2 + 16);
    char *in = const_cast<char *>(body.constData());
    size_t inLeft = size_t(body.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    auto grow = [&] {
        const qsizetype used = dst - out.data();
        out.resize(out.size() * 2 + 16);
        dst = out.data() + used;
        outLeft = size_t(out.size() - used);
    };
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        if (outLeft < 2)
            grow();
        // EILSEQ: one bad byte; EINVAL: a character cut off at the end.
        *dst++ = '?';
        *dst++ = 0;
        outLeft -= 2;
        if (errno == EINVAL)
            break;
        ++in;
        --inLeft;
    }
    // Close a pending shift state (ISO-2022-JP).
    while (iconv(cd, nullptr, nullptr, &dst, &outLeft) == size_t(-1) && errno == E2BIG)
        grow();
    const qsizetype used = dst - out.data();
    return QString(reinterpret_cast<const QChar *>(out.constData()), used / 2);
}

} // namespace

struct PageConverter::Handles {
    iconv_t fromCp932 = kNoIconv;
    iconv_t fromEuc = kNoIconv;
    iconv_t fromJis = kNoIconv;
    iconv_t fromUtf8 = kNoIconv;
};

PageConverter::PageConverter() = default;

PageConverter::~PageConverter()
{
    if (!handles_)
        return;
    for (iconv_t cd : {handles_->fromCp932, handles_->fromEuc, handles_->fromJis, handles_->fromUtf8}) {
        if (cd != kNoIconv)
            iconv_close(cd);
    }
    delete handles_;
}

bool PageConverter::open()
{
    if (handles_)
        return true;
    auto *h = new Handles;
    h->fromCp932 = iconv_open("UTF-16LE", "CP932");
    h->fromEuc = iconv_open("UTF-16LE", "EUC-JP-MS");
    h->fromJis = iconv_open("UTF-16LE", "ISO-2022-JP");
    h->fromUtf8 = iconv_open("UTF-16LE", "UTF-8");
    handles_ = h;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    if (detector)
        ucsdet_close(detector);
    const bool encoderOk = Cp932::canEncode(QStringLiteral("取引値"));
    return h->fromCp932 != kNoIconv && h->fromEuc != kNoIconv && h->fromJis != kNoIconv && h->fromUtf8 != kNoIconv
           && U_SUCCESS(status) && encoderOk;
}

QByteArray PageConverter::encodingOf(const QByteArray &body, const QByteArray &contentType)
{
    // A declared charset counts only when it holds Japanese and the bytes read
    // in it: servers and pages that were re-encoded keep labels that no
    // longer fit, and a server's default label (ISO-8859-1) fits any bytes.
    for (const QByteArray &declared : {iconvNameOf(charsetAfter(contentType, 0)), iconvNameOf(metaCharset(body))}) {
        const bool japanese = declared == "CP932" || declared == "EUC-JP-MS" || declared == "ISO-2022-JP"
                              || declared.startsWith("UTF-");
        if (japanese && readsAs(declared, body))
            return declared;
    }
    QByteArray name = bomEncoding(body);
    // ISO-2022-JP is 7-bit, so it would pass as UTF-8: its escapes decide first.
    if (name.isEmpty() && hasIso2022JpEscapes(body))
        name = "ISO-2022-JP";
    if (name.isEmpty() && isValidUtf8(body))
        name = "UTF-8";
    if (name.isEmpty())
        name = detectedJapanese(body);
    return name;
}

QByteArray PageConverter::toCp932(const QByteArray &body, const QByteArray &contentType) const noexcept
{
    try {
        if (!handles_ || body.isEmpty())
            return QByteArray();
        const QByteArray name = encodingOf(body, contentType);
        QString text;
        iconv_t own = kNoIconv;
        iconv_t cd = kNoIconv;
        if (name == "CP932")
            cd = handles_->fromCp932;
        else if (name == "EUC-JP-MS")
            cd = handles_->fromEuc;
        else if (name == "ISO-2022-JP")
            cd = handles_->fromJis;
        else if (name == "UTF-8")
            cd = handles_->fromUtf8;
        else
            cd = own = iconv_open("UTF-16LE", name.constData());
        if (cd == kNoIconv)
            cd = handles_->fromCp932;
        QByteArray input = body;
        if (name == "UTF-8" && input.startsWith("\xEF\xBB\xBF"))
            input.remove(0, 3);
        text = decodeWith(cd, input);
        if (own != kNoIconv)
            iconv_close(own);
        if (!text.isEmpty() && text.front() == QChar(0xFEFF))
            text.remove(0, 1);
        QByteArray out = Cp932::encode(text, nullptr, '?');
        const qsizetype nul = out.indexOf('\0');
        if (nul >= 0)
            out.truncate(nul);
        return out;
    } catch (...) {
        return QByteArray();
    }
}
