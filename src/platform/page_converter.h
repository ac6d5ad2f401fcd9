#pragma once

#include <QByteArray>

// Turns a fetched Japanese page into CP932, whatever encoding it came in: the
// charset of the response or of a <meta> tag when it can hold Japanese and
// the page's bytes read in it, else a byte-order mark, ISO-2022-JP escapes,
// valid UTF-8, else the likelier of EUC-JP and Shift_JIS. Set up by open()
// and released with the object.
class PageConverter {
public:
    PageConverter();
    ~PageConverter();
    PageConverter(const PageConverter &) = delete;
    PageConverter &operator=(const PageConverter &) = delete;

    // Whether every conversion the pages may need can be set up.
    bool open();

    // The page in CP932, cut at its first NUL byte. A character CP932 lacks
    // and a byte that is no character of the page's encoding become "?".
    // Never throws.
    QByteArray toCp932(const QByteArray &body, const QByteArray &contentType) const noexcept;

    // The iconv name of the encoding the page is read in.
    static QByteArray encodingOf(const QByteArray &body, const QByteArray &contentType);

private:
    struct Handles;
    Handles *handles_ = nullptr;
};
