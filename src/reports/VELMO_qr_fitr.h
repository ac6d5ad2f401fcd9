#pragma once

#include "reports/report_layout.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class MmCanvas;

// One printed tax form: its layout from the layout file and the texts of its
// value fields, which keep the last filling until the next one.
class Tqr_fitr : public QObject {
    Q_OBJECT
public:
    // Shows a message when the layout cannot be read or lacks one of
    // `valueFields`, those its filling writes; the form is then empty.
    Tqr_fitr(const QString &layoutFile, const QStringList &valueFields, QObject *parent = nullptr);

    const ReportLayout &layout() const { return layout_; }
    bool hasField(const QString &name) const;
    void setText(const QString &field, const QString &text);
    QString text(const QString &field) const;

    // Draws the whole form, fields with their current texts.
    void render(MmCanvas &canvas) const;

private:
    ReportLayout layout_;
    QHash<QString, QString> texts_;
};

extern Tqr_fitr *qr_fitr1;
extern Tqr_fitr *qr_fitr2;
extern Tqr_fitr *qr_fitr3;
