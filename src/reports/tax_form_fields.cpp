/*
 * Names the value fields of a tax form by its number, starting with the year that the three forms
 * share.
 */
#include "reports/tax_form_fields.h"

QStringList taxFormFields(int form)
{
    QStringList fields{QStringLiteral("l_year")};
    switch (form) {
    case 1:
        for (const char *f : {"l_sellsum", "l_othersum", "l_insum", "l_getcost", "l_chrg_sell", "l_chrg_buy",
                              "l_chrg_other", "l_costsum", "l_insum_costsum", "l_10", "l_income", "l_loss",
                              "l_income_loss"})
            fields << QString::fromLatin1(f);
        break;
    case 2:
        // The row number is appended to the seven names, so form 2 gets l_selldt1 to l_getdtk5: 35
        // names, 36 with the year.
        for (int k = 1; k <= 5; ++k) {
            for (const char *f : {"l_selldt", "l_brandnm", "l_stocks", "l_scrtyconm", "l_cntrctsum", "l_getdt",
                                  "l_getdtk"})
                fields << QString::fromLatin1(f) + QString::number(k);
        }
        break;
    case 3:
        for (const char *f : {"l_tglsum1", "l_tglsum2", "l_tglsum3", "l_tglrst", "l_tglsumy1", "l_tglsuby1",
                              "l_tglrsty1", "l_tglsumy2", "l_tglsuby2", "l_tglrsty2", "l_tglsumy3", "l_tglsuby3"})
            fields << QString::fromLatin1(f);
        break;
    default:
        // An empty list is returned here and not `fields`, which already holds l_year.
        return {};
    }
    return fields;
}
