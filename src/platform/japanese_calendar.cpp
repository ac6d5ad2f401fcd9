/*
 * Turns a Gregorian date into an era name and a year within that era, using ICU. The date becomes
 * an instant at noon GMT, a Japanese calendar in the same zone reads the era index and year from
 * it, and the index picks the name from ICU's era table. An invalid date or an ICU failure gives
 * back the default result, with valid still false.
 */
#include "platform/japanese_calendar.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <memory>

JapaneseEra japaneseEraOf(const QDate &date)
{
    JapaneseEra result;
    if (!date.isValid())
        return result;

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    std::unique_ptr<icu::Calendar> japanese(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
    if (U_FAILURE(status) || !japanese)
        return result;

    // Fix the instant through the Gregorian calendar; setting fields on the
    // Japanese calendar would take the year as an era year.
    icu::GregorianCalendar gregorian(*icu::TimeZone::getGMT(), status);
    if (U_FAILURE(status))
        return result;
    gregorian.clear();
    // ICU counts months from 0, so May goes in as 4. The clear() before it drops the milliseconds
    // of the current time.
    gregorian.set(date.year(), date.month() - 1, date.day(), 12, 0, 0);
    const UDate instant = gregorian.getTime(status);
    japanese->setTime(instant, status);
    const int era = japanese->get(UCAL_ERA, status);
    const int year = japanese->get(UCAL_YEAR, status);
    if (U_FAILURE(status))
        return result;

    icu::DateFormatSymbols symbols(icu::Locale("ja_JP"), "japanese", status);
    if (U_FAILURE(status))
        return result;
    int32_t count = 0;
    const icu::UnicodeString *eras = symbols.getEras(count);
    if (era < 0 || era >= count)
        return result;
    result.name = QString(reinterpret_cast<const QChar *>(eras[era].getBuffer()), eras[era].length());
    result.year = year;
    result.valid = true;
    return result;
}
