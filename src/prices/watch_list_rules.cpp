#include "prices/watch_list_rules.h"

#include "core/formats.h"

#include <QUrl>

ChangePatch changePatch(double lastp, double chngp)
{
    ChangePatch p;
    if (lastp > 0 && lastp != chngp)
        p.percent = chngp / (lastp - chngp) * 100;
    p.text = QString::asprintf("%.2f", p.percent) + QLatin1Char('%');
    if (p.percent > 0)
        p.text.prepend(QLatin1Char('+'));
    if (p.percent > 0)
        p.colour = QColor(0xFF, 0xFF, 0xFF);
    else if (p.percent < 0)
        p.colour = QColor(0xA6, 0xCA, 0xF0);
    else
        p.colour = QColor(0xC0, 0xC0, 0xC0);
    return p;
}

QString noStamp()
{
    return QStringLiteral("000000000000");
}

void raiseStamp(QString &stamp, const QString &quote)
{
    // Compared as the stored texts are, character by character.
    if (QString::compare(quote, stamp, Qt::CaseSensitive) > 0)
        stamp = quote;
}

QString stampLabel(const QString &stamp)
{
    if (stamp == noStamp())
        return QString();
    if (stamp.size() == 12 && stamp.mid(8, 4) != QLatin1String("9999"))
        return fmtDateTime(stamp);
    return fmtDate(stamp.left(8));
}

QString quotePagePath(const QString &crncycd, const QString &code)
{
    // The code is typed by the user: it enters the address encoded.
    const QString c = QString::fromLatin1(QUrl::toPercentEncoding(code));
    if (crncycd == QLatin1String("1"))
        return QStringLiteral("/quotes?SYMBOLS=") + c + QStringLiteral("&detailed=t");
    if (crncycd == QLatin1String("2"))
        return QStringLiteral("/q?s=") + c;
    return QString();
}

QString quotePageAddress(const QString &host, const QString &path)
{
    QString h = host.trimmed();
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    if (!h.contains(QLatin1String("://")))
        h.prepend(QStringLiteral("http://"));
    return h + path;
}
