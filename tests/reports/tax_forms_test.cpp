/*
 * Runs the yearly share tax calculation on a test database and checks its results as field texts,
 * canvas positions, preview pixels and PDF text. The calculation stores a TGL row and fills three
 * form objects; the field lists at the top tie what it writes to what the layouts offer. TaxForms
 * creates the forms and puts a recorder in place of the preview, and WholeYear adds trades and
 * holdings to that. The forms are globals that keep their last filling, so the order of filling,
 * checking and printing inside a test matters.
 */
#include "engine/engine_fixture.h"

#include "core/settings.h"
#include "engine/tax_return.h"
#include "reports/VELMO_fitr.h"
#include "reports/VELMO_qr_fitr.h"
#include "reports/form_printer.h"
#include "reports/mm_canvas.h"
#include "reports/tax_forms.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <map>

namespace {
using Texts = std::map<QString, QString>;

// Written out here apart from taxFormFields(), so that a name added or dropped on one side only
// makes EveryValueFieldIsInItsLayout fail.
const QStringList form1Fields = {"l_year",    "l_sellsum",   "l_othersum",      "l_insum",  "l_getcost",
                                 "l_chrg_sell", "l_chrg_buy", "l_chrg_other",    "l_costsum", "l_insum_costsum",
                                 "l_10",        "l_income",   "l_loss",          "l_income_loss"};
QStringList form2Fields()
{
    // One heading and seven columns for each of five sale rows, 36 names in all. The number at the
    // end is the row, from l_selldt1 to l_getdtk5.
    QStringList names{"l_year"};
    for (int k = 1; k <= 5; ++k) {
        for (const char *f : {"l_selldt", "l_brandnm", "l_stocks", "l_scrtyconm", "l_cntrctsum", "l_getdt", "l_getdtk"})
            names << QString::fromLatin1(f) + QString::number(k);
    }
    return names;
}
// The endings y3, y2 and y1 count years back from the tax year: in the schedule for 2006, y3 holds
// the loss of 2003 and y1 that of 2005. The years y2 and y1 have a remainder field, y3 has none.
const QStringList form3Fields = {"l_year",     "l_tglsum1",  "l_tglsum2",  "l_tglsum3",  "l_tglsumy3", "l_tglsuby3",
                                 "l_tglsumy2", "l_tglsuby2", "l_tglrsty2", "l_tglsumy1", "l_tglsuby1", "l_tglrsty1",
                                 "l_tglrst"};

void printToPdf(const Tqr_fitr &form, const QString &file)
{
    // The PDF format and the file name send the pages straight to the file, with no print dialog.
    // Nothing is returned on failure, so a caller has to look at msg or at the file itself.
    QPrinter printer(QPrinter::HighResolution);
    setUpFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printForm(form, printer);
}

// The text a reader finds in the file, without its blanks and line breaks.
QString pdfText(const QString &file)
{
    QProcess p;
    // -layout keeps each line of the page whole, as it was drawn.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // A program that does not start, a run of more than 30 seconds, a crash and a non-zero exit
    // code all end here. The failure is recorded without stopping the test, and the empty text
    // makes the caller's searches fail as well.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils, installed by scripts/setup) did not read " << file.toStdString();
        return {};
    }
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The layout mode pads columns with blanks, so they say nothing about the text drawn. A caller
    // must strip the text it looks for in the same way, or one with a blank in it would not be
    // found.
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// Takes empty fields along too, so that a whole form can be compared with one map and a field that
// should have stayed blank shows up as a difference.
Texts textsOf(const Tqr_fitr &form, const QStringList &fields)
{
    Texts t;
    for (const QString &f : fields)
        t[f] = form.text(f);
    return t;
}

// The three forms as the program loads them, and a preview that records
// what each form showed when it was previewed.
class TaxForms : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setNow(now);
        createTaxForms(nullptr);
        // The real preview is modal and would hold the test until somebody closed it. The hook
        // notes the forms in the order in which they come.
        setPreviewHook([this](Tqr_fitr &form) { previewed.push_back(&form); });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it is removed before the fixture goes. The
        // forms are globals deleted by hand, and the pointers are set to null so that nothing can
        // reach a deleted form through them.
        setPreviewHook(nullptr);
        for (Tqr_fitr **f : {&qr_fitr1, &qr_fitr2, &qr_fitr3}) {
            delete *f;
            *f = nullptr;
        }
        // This setting is global as well. WholeYear turns it on, and a later test must not inherit
        // it.
        cfg_logf.clear();
        EngineTest::TearDown();
    }

    // The same moment is passed to logTexts(), so the log is looked up for the time at which it
    // was written.
    const QDateTime now{QDate(2006, 2, 10), QTime(9, 0)};
    std::vector<Tqr_fitr *> previewed;
    TaxFormFiller filler;
};
} // namespace

TEST(TaxFormTexts, AmountsAndYearHeading)
{
    // Halves round away from zero: 1234567.5 gives 1,234,568 and -1234.5 gives -1,235. The last
    // value does not fit a signed 32-bit integer and would come out wrong if the amount passed
    // through one.
    const struct {
        double value;
        const char *text;
    } amounts[] = {{0, "0"}, {999.4, "999"}, {1234567.5, "1,234,568"}, {-1234.5, "-1,235"}, {3000000001, "3,000,000,001"}};
    for (const auto &a : amounts)
        EXPECT_EQ(formAmount(a.value), QString::fromUtf8(a.text)) << a.value;
    // Heisei years are the western year less 1988, so 2004 is 16; Reiwa years are the year less
    // 2018, so 2025 is 7. With only a year to go by, the whole of 2019 counts as Reiwa, and the
    // first year of an era is written with the digit 1.
    EXPECT_EQ(yearHeading(QStringLiteral("2004")), QStringLiteral("平成16年分"));
    EXPECT_EQ(yearHeading(QStringLiteral("1989")), QStringLiteral("平成1年分"));
    EXPECT_EQ(yearHeading(QStringLiteral("2019")), QStringLiteral("令和1年分"));
    EXPECT_EQ(yearHeading(QStringLiteral("2025")), QStringLiteral("令和7年分"));
}

TEST_F(TaxForms, EveryValueFieldIsInItsLayout)
{
    for (const auto &[form, fields] : {std::pair{qr_fitr1, form1Fields}, std::pair{qr_fitr2, form2Fields()},
                                       std::pair{qr_fitr3, form3Fields}}) {
        // No items means that the layout did not load. Stopping here gives one failure instead of
        // one for each field.
        ASSERT_FALSE(form->layout().items.isEmpty());
        for (const QString &f : fields)
            EXPECT_TRUE(form->hasField(f)) << form->layout().title.toStdString() << " " << f.toStdString();
    }
    EXPECT_EQ(msg->count(), 0);
    // The fields a layout is checked for are those the filling writes, every one.
    int n = 0;
    for (QStringList fields : {form1Fields, form2Fields(), form3Fields}) {
        // The forms are numbered from 1 in the order of the lists. Both sides are sorted because
        // only the set of names has to agree, not its order.
        QStringList checked = taxFormFields(++n);
        checked.sort();
        fields.sort();
        EXPECT_EQ(checked, fields) << "form " << n;
    }
}

// A layout file of valid JSON but the wrong shape, or without a field that
// the filling writes, is refused as broken JSON is, naming the file and what
// is wrong: otherwise the form prints with gaps and nobody is told.
TEST_F(TaxForms, LayoutWithoutWhatTheFillingWritesIsRefused)
{
    const auto layoutText = [](const QString &resource) {
        QFile f(resource);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // the shipped layout of a form without one of its value fields
    const auto without = [&](int form, const QString &field) {
        const QString shipped = QStringLiteral(":/reports/qr_fitr%1.json").arg(form);
        QJsonObject root = QJsonDocument::fromJson(layoutText(shipped)).object();
        QJsonArray items;
        // An item without a "field" key gives an empty string and stays. Only the named field
        // goes, and the rest is passed on as shipped, so its absence is the one thing left to
        // object to.
        for (const QJsonValue &item : root.value(QStringLiteral("items")).toArray()) {
            if (item.toObject().value(QStringLiteral("field")).toString() != field)
                items.append(item);
        }
        root.insert(QStringLiteral("items"), items);
        return QJsonDocument(root).toJson();
    };
    // An empty detail means that the wording after the file name is not compared, as for the
    // broken JSON text, where only the head of the message is checked.
    struct Case {
        int form;
        QByteArray json;
        QString detail;
    };
    // A layout has to be an object with an "items" array. These cases break that in turn: an array
    // at the root, with and without content, no items, items given as an object, and text that
    // stops in the middle.
    std::vector<Case> cases{{1, "[{\"field\": \"l_year\"}]", "not an object"},
                            {2, "[]", "not an object"},
                            {1, "{\"title\": \"１面\", \"font\": \"ＭＳ ゴシック\"}", "no \"items\" list"},
                            {3, "{\"items\": {\"field\": \"l_year\"}}", "no \"items\" list"},
                            {1, "{\"items\": [", ""}};
    // every field of every form's filling, one at a time
    for (const auto &[form, fields] :
         {std::pair{1, form1Fields}, std::pair{2, form2Fields()}, std::pair{3, form3Fields}}) {
        // The lists hold 14, 36 and 13 names, which makes 63 more cases. Each must be answered
        // with the name of exactly the field that was taken out.
        for (const QString &f : fields)
            cases.push_back({form, without(form, f), QStringLiteral("no value field ") + f});
    }
    for (const Case &c : cases) {
        const QString dir = folder() + QStringLiteral("layouts/");
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("qr_fitr%1.json").arg(c.form);
        // The same file name comes up again for case after case. Truncate removes what a longer
        // layout left behind, and close() writes the bytes out before the form reads them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.json);
        out.close();
        msg->clear();
        // Constructing the form loads and checks the layout. The messages were cleared just
        // before, so a count of one means that this case was reported, and reported once.
        const Tqr_fitr form(file, taxFormFields(c.form));
        ASSERT_EQ(msg->count(), 1) << c.json.left(60).toStdString();
        const QString head = QStringLiteral("帳票の定義を読めません。\n") + file + QLatin1Char('\n');
        EXPECT_TRUE(msg->last().startsWith(head)) << msg->last().toStdString();
        if (!c.detail.isEmpty()) {
            EXPECT_EQ(msg->last().mid(head.size()), c.detail) << c.json.left(60).toStdString();
        }
        // A refused layout is dropped whole, so no page with gaps can be drawn from it.
        EXPECT_TRUE(form.layout().items.isEmpty()) << c.detail.toStdString();
    }
}

TEST_F(TaxForms, PositionsOnTheCanvas)
{
    // Boxes are looked up by the text drawn in them, so the values have to be set before the form
    // is rendered.
    qr_fitr1->setText(QStringLiteral("l_sellsum"), QStringLiteral("345,506"));
    qr_fitr1->setText(QStringLiteral("l_year"), QStringLiteral("平成17年分"));
    RecordingCanvas c1;
    qr_fitr1->render(c1);

    const auto *sellsum = c1.find(QStringLiteral("345,506"));
    ASSERT_TRUE(sellsum);
    // The right edge is the sum of left and width, here 141.8 + 36.8 = 178.6, so the comparison
    // leaves room for floating-point error.
    EXPECT_NEAR(sellsum->box.left(), 141.8, 1e-9);
    EXPECT_NEAR(sellsum->box.right(), 178.6, 1e-9);
    EXPECT_NEAR(sellsum->box.top(), 94.2, 1e-9);
    EXPECT_EQ(sellsum->align, Qt::AlignRight);
    EXPECT_EQ(sellsum->family, QStringLiteral("VL Gothic"));
    EXPECT_EQ(sellsum->pointSize, 9);

    const auto *header = c1.find(QStringLiteral(" 株式等に係る譲渡所得等の金額の計算明細書 "));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->box.topLeft(), QPointF(10.6, 6.3));
    EXPECT_EQ(header->pointSize, 18);
    // A frame is an unfilled rectangle with exactly the box of its text. Filled rectangles are
    // ruling lines and are counted further down.
    const auto framed = [&c1](const QRectF &box) {
        for (const auto &r : c1.rects) {
            if (!r.filled && r.box == box)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(framed(header->box));
    const auto *page = c1.find(QStringLiteral("１面"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->box.topLeft(), QPointF(182.0, 1.1));
    EXPECT_TRUE(framed(page->box));

    const auto *year = c1.find(QStringLiteral("平成17年分"));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->box.topLeft(), QPointF(10.6, 16.9));
    EXPECT_TRUE(year->underline);
    EXPECT_EQ(year->pointSize, 16);

    // the row number centred in its box, the ruling lines of the table
    const auto *nine = c1.find(QStringLiteral("⑨"));
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->box.left(), 93.1);
    EXPECT_NEAR(nine->box.width(), 4.8, 1e-9);
    EXPECT_EQ(nine->align, Qt::AlignHCenter);
    int horizontal = 0;
    // Adds one for each filled bar 0.3 mm high that starts at the table's left edge. There are as
    // many as the heights that RulingLinesShowInAReducedPreview looks at, so a line added to the
    // table concerns both tests.
    for (const auto &r : c1.rects)
        horizontal += r.filled && r.box.left() == 19.1 && r.box.height() == 0.3;
    EXPECT_EQ(horizontal, 15);

    // Rows 3 and 5 show that the number at the end of a name leads to its own line of the table:
    // 209.6 mm down for row 3 and 244.5 mm for row 5.
    qr_fitr2->setText(QStringLiteral("l_cntrctsum3"), QStringLiteral("1,000"));
    qr_fitr2->setText(QStringLiteral("l_getdtk5"), QStringLiteral("17.02.10"));
    RecordingCanvas c2;
    qr_fitr2->render(c2);
    const auto *sum3 = c2.find(QStringLiteral("1,000"));
    ASSERT_TRUE(sum3);
    EXPECT_EQ(sum3->box.topLeft(), QPointF(133.3, 209.6));
    EXPECT_EQ(sum3->align, Qt::AlignRight);
    const auto *getdtk5 = c2.find(QStringLiteral("17.02.10"));
    ASSERT_TRUE(getdtk5);
    EXPECT_EQ(getdtk5->box.topLeft(), QPointF(159.8, 244.5));
    EXPECT_EQ(getdtk5->align, Qt::AlignHCenter);

    qr_fitr3->setText(QStringLiteral("l_year"), QStringLiteral("平成18年分"));
    RecordingCanvas c3;
    qr_fitr3->render(c3);
    const auto *year3 = c3.find(QStringLiteral("平成18年分"));
    ASSERT_TRUE(year3);
    EXPECT_EQ(year3->box.topLeft(), QPointF(20.1, 16.9));
    EXPECT_NEAR(year3->box.width(), 32.0, 1e-9);
    // The year has the same field name as on the first form but its own style here: right-aligned,
    // not underlined and 18 points instead of 16.
    EXPECT_EQ(year3->align, Qt::AlignRight);
    EXPECT_FALSE(year3->underline);
    EXPECT_EQ(year3->pointSize, 18);
}

// The preview records the page at the printer's resolution and shows it
// scaled down: a ruling line thinner than a screen dot must still show.
TEST_F(TaxForms, RulingLinesShowInAReducedPreview)
{
    // A line of 0.3 mm covers 0.6 of a dot at 2 dots per mm and just over one dot at 3.5, so plain
    // scaling could leave it too faint to see.
    for (const double screenDotsPerMm : {2.0, 2.5, 3.0, 3.5}) {
        QImage page(qRound(210 * screenDotsPerMm), qRound(297 * screenDotsPerMm), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // QPrinter::HighResolution means 1200 dots per inch for PDF, about 47.2 per mm. The form
        // is painted in those dots and the scale brings them down to the image, by a factor of
        // about 0.042 at 2 dots per mm.
        const double printerDotsPerMm = 1200 / 25.4;
        painter.scale(screenDotsPerMm / printerDotsPerMm, screenDotsPerMm / printerDotsPerMm);
        paintForm(*qr_fitr1, painter, printerDotsPerMm);
        painter.end();
        // the table's horizontal lines, seen down the column at 60 mm across
        const int x = qRound((60 + 10) * screenDotsPerMm);
        for (const double top : {83.6, 90.0, 100.5, 111.1, 122.0, 132.6, 143.1, 154.0, 164.6, 175.2, 186.0, 196.6,
                                 207.2, 218.0, 229.7}) {
            bool dark = false;
            // The form starts 10 mm inside the page, hence the 10 added to both coordinates. A
            // line need not begin on a whole dot: (83.6 + 10) x 2 is 187.2, so row 187 and its two
            // neighbours are read, and one dark dot among them is enough.
            const int y = static_cast<int>((top + 10) * screenDotsPerMm);
            for (int dy = -1; dy <= 1; ++dy)
                dark = dark || qGray(page.pixel(x, y + dy)) < 128;
            EXPECT_TRUE(dark) << "line at " << top << " mm, " << screenDotsPerMm << " dots per mm";
        }
    }
}

// Where nothing maximises the preview, and once it is un-maximised, it still
// shows the page at a size to read, and it closes from its tool bar.
TEST_F(TaxForms, PreviewOpensLargeEnoughToRead)
{
    // Without the hook previewForm() opens the real dialog and returns only after it has been
    // closed.
    setPreviewHook(nullptr);
    QString title;
    QSize normal;
    bool closedByAction = false;
    // Set up before the blocking call, the timer fires inside the dialog's own event loop, while
    // the dialog is open and can be measured and closed.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        dialog->showNormal();
        normal = dialog->size();
        // closed from its own tool bar, as on a screen without title bars
        QAction *close = nullptr;
        for (QAction *a : dialog->findChild<QToolBar *>()->actions())
            close = a->text() == QStringLiteral("閉じる") ? a : close;
        // Without the action the dialog is still closed, by reject(), since previewForm() would
        // otherwise not return. The test then fails on closedByAction instead of hanging.
        if (close)
            close->trigger();
        else
            dialog->reject();
        closedByAction = close != nullptr;
    });
    previewForm(*qr_fitr1);
    EXPECT_EQ(title, QStringLiteral("プレビュー"));
    EXPECT_TRUE(closedByAction);
    // Measured against the height left for windows, in whole numbers: 1040 asks for at least 780.
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    EXPECT_GE(normal.height(), screen.height() * 3 / 4) << normal.width() << "x" << normal.height();
}

TEST_F(TaxForms, FirstFormForGainsAndLosses)
{
    // Row 12 takes the carried loss up to the gain and no further: 500,000 against a gain of
    // 300,000 uses 300,000 and leaves 0, while 100,000 leaves 200,000. A net loss shows with △ in
    // row 9 and as 0 in row 11. Where no loss is carried, row 12 is blank and not 0.
    const struct {
        long long net;
        double loss;
        const char *row9, *row11, *row12, *row13;
    } cases[] = {
        {-250000, 0, "△250,000", "0", "", "0"},
        {0, 0, "0", "0", "", "0"},
        {300000, 500000, "300,000", "300,000", "300,000", "0"},
        {300000, 100000, "300,000", "300,000", "100,000", "200,000"},
    };
    for (const auto &c : cases) {
        TaxFigures f;
        f.netGain = c.net;
        filler.fillForm1(QStringLiteral("2005"), f, c.loss);
        const Texts t = textsOf(*qr_fitr1, form1Fields);
        EXPECT_EQ(t.at("l_insum_costsum"), QString::fromUtf8(c.row9)) << c.net;
        EXPECT_EQ(t.at("l_income"), QString::fromUtf8(c.row11)) << c.net;
        EXPECT_EQ(t.at("l_loss"), QString::fromUtf8(c.row12)) << c.net << " " << c.loss;
        EXPECT_EQ(t.at("l_income_loss"), QString::fromUtf8(c.row13)) << c.net << " " << c.loss;
    }

    // a loss year on the third form: rows 1 to 3 and the carried loss
    filler.fillForm3(QStringLiteral("2005"), lossSchedule(QStringLiteral("2005"), -250000, 2003));
    const Texts t3 = textsOf(*qr_fitr3, form3Fields);
    for (const char *f : {"l_tglsum1", "l_tglsum2", "l_tglsum3", "l_tglrst"})
        EXPECT_EQ(t3.at(f), QStringLiteral("250,000")) << f;
    // The second filling has to clear what the first one left: l_tglsum1 goes from 250,000 to
    // blank, while the remainder is written out as 0.
    filler.fillForm3(QStringLiteral("2005"), lossSchedule(QStringLiteral("2005"), 0, 2003));
    EXPECT_EQ(qr_fitr3->text(QStringLiteral("l_tglsum1")), QString());
    EXPECT_EQ(qr_fitr3->text(QStringLiteral("l_tglrst")), QStringLiteral("0"));
}

TEST_F(TaxForms, ThirdFormScheduleFor2006)
{
    sql(QStringLiteral("INSERT INTO TGL (TGLYEAR,TGLSUM,GAIN,LOSS) VALUES ('2003',-30000,0,0),('2004',0,0,0),"
                       "('2005',-40000,0,0)"));
    // The gain of 50,000 goes against the oldest loss first: all 30,000 of 2003, then 20,000 of
    // the 40,000 of 2005, which leaves 20,000 to carry on. The 0 of 2004 gives blanks. Losses are
    // negative in TGLSUM and lose their sign on the form.
    filler.fillForm3(QStringLiteral("2006"), lossSchedule(QStringLiteral("2006"), 50000, 2003));
    EXPECT_EQ(textsOf(*qr_fitr3, form3Fields), (Texts{{"l_year", "平成18年分"},
                                                      {"l_tglsum1", ""},
                                                      {"l_tglsum2", ""},
                                                      {"l_tglsum3", ""},
                                                      {"l_tglsumy3", "30,000"},
                                                      {"l_tglsuby3", "30,000"},
                                                      {"l_tglsumy2", ""},
                                                      {"l_tglsuby2", ""},
                                                      {"l_tglrsty2", ""},
                                                      {"l_tglsumy1", "40,000"},
                                                      {"l_tglsuby1", "20,000"},
                                                      {"l_tglrsty1", "20,000"},
                                                      {"l_tglrst", "20,000"}}));
}

// Two general-account buys and a yen sale of one brand, a dollar buy and sale
// with their rates at company B, a buy and sale in the specified account and a
// transfer charge.
class WholeYear : public TaxForms {
protected:
    void SetUp() override
    {
        TaxForms::SetUp();
        cfg_logf = QStringLiteral("1");
        // Company B trades below but gets no name here, which is why l_scrtyconm2 is expected to
        // be blank.
        sql(QStringLiteral("INSERT INTO SCRTYCO (SCRTYCOCD,SCRTYCONM,SORTORD) VALUES ('A','あさひ証券','1')"));
        // The 150 shares sold later cost the average of both buys, 220,000 / 200 = 1,100 each.
        // Their buying charges follow the parcels in order of purchase instead: 1,000 in full and
        // half of 1,200, together 1,600.
        addTrade("20050110", 1, "11", "100", "100000", "CHRG=1000,CHRGT=50");
        addTrade("20050210", 1, "11", "100", "120000", "CHRG=1200,CHRGT=60");
        addTrade("20050601", 1, "21", "150", "180000", "CHRG=1800,CHRGT=90,UNITP=1200");
        // Buy and sale have different rates, so the result tells which one converts the cost:
        // 1,000 x 110.3 is expected, the rate of the sale and not the 100 of the buy.
        addTrade("20041201", 1, "11", "10", "1000", "SCRTYCOCD='B',BRANDCD='AAPL',BRANDNM='Apple',KPKINDCD='1',EXCHNGRATE=100,"
                                                   "CHRG=10,CHRGT=0.5",
                 "2");
        addTrade("20050701", 1, "21", "10", "1500.5", "SCRTYCOCD='B',BRANDCD='AAPL',BRANDNM='Apple',EXCHNGRATE=110.3,"
                                                     "CHRG=15,CHRGT=0.75",
                 "2");
        // Account code 5 is the specified account. Neither this buy nor its sale for 900,000
        // enters the totals, which are 345,506 for the proceeds.
        addTrade("20050301", 1, "11", "100", "50000", "BRANDCD='6758',KPKINDCD='5',CHRG=500");
        addTrade("20050801", 1, "21", "100", "900000", "BRANDCD='6758',KPKINDCD='5',CHRG=700,CHRGT=35");
        addTrade("20050901", 1, "42", "", "10000", "BRANDCD=NULL,CHRG=300,CHRGT=15");
        // This loss comes off the gain on the first form: 63,424 less 20,000 leaves 43,424.
        sql(QStringLiteral("INSERT INTO TGL (TGLYEAR,TGLSUM) VALUES ('2004',-20000)"));
        runHoldings();
    }
};

TEST_F(WholeYear, TglRowFormsAndLog)
{
    // The other tests make a local dialog; this one uses the global pointer, so it has to delete
    // the object and set the pointer back to null at the end.
    f_fitr = new Tf_fitr;
    // The second argument asks for the preview. The hook sees three forms from this call and none
    // from the later ones with false, so the count is still 3 at the end.
    f_fitr->CalcFitr(QStringLiteral("2005"), true);

    // proceeds 180,000 + 1,500.5 x 110.3; cost 1,100 x 150 + 1,000 x 110.3;
    // charges 3,455 + 173 (sales), 2,703 + 136 (parcels), 300 + 15 (other)
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM TGL ORDER BY TGLYEAR")),
              (QStringList{"2004|~|~|~|~|-20000|0|0", "2005|345506|275300|6458|324|63424|63424|0"}));
    ASSERT_EQ(previewed, (std::vector<Tqr_fitr *>{qr_fitr1, qr_fitr2, qr_fitr3}));
    // Totals round a fraction up: 180,000 + 165,505.15 gives 345,506, and the tax on buying
    // charges, 80 + 55.15, gives 136. The costs are 275,300 + 3,628 + 2,839 + 315 = 282,082, and
    // the proceeds less these are 63,424.
    EXPECT_EQ(textsOf(*qr_fitr1, form1Fields), (Texts{{"l_year", "平成17年分"},
                                                      {"l_sellsum", "345,506"},
                                                      {"l_othersum", ""},
                                                      {"l_insum", "345,506"},
                                                      {"l_getcost", "275,300"},
                                                      {"l_chrg_sell", "3,628"},
                                                      {"l_chrg_buy", "2,839"},
                                                      {"l_chrg_other", "315"},
                                                      {"l_costsum", "282,082"},
                                                      {"l_insum_costsum", "63,424"},
                                                      {"l_10", ""},
                                                      {"l_income", "63,424"},
                                                      {"l_loss", "20,000"},
                                                      {"l_income_loss", "43,424"}}));
    Texts form2;
    // Starting from blanks makes the comparison demand that rows 3 to 5, for which there is no
    // sale, stay empty.
    for (const QString &f : form2Fields())
        form2[f] = QString();
    form2["l_year"] = "平成17年分";
    // the yen sale first: the order is by contract amount in the sale's own currency
    const Texts rows12{{"l_selldt1", "17.06.01"}, {"l_brandnm1", "銘柄7203"}, {"l_stocks1", "150"},
                       {"l_scrtyconm1", "あさひ証券"}, {"l_cntrctsum1", "180,000"}, {"l_getdt1", "17.01.10"},
                       {"l_getdtk1", "17.02.10"}, {"l_selldt2", "17.07.01"}, {"l_brandnm2", "Apple"},
                       {"l_stocks2", "10"}, {"l_scrtyconm2", ""}, {"l_cntrctsum2", "165,505"},
                       {"l_getdt2", "16.12.01"}, {"l_getdtk2", ""}};
    // Dates are in Heisei years, 17.06.01 for 1 June 2005. The first sale draws on two buys and
    // shows both dates; the second has one buy and leaves l_getdtk2 blank. Its amount of
    // 165,505.15 appears as 165,505, although the total on the first form rounds up.
    for (const auto &[k, v] : rows12)
        form2[k] = v;
    EXPECT_EQ(textsOf(*qr_fitr2, form2Fields()), form2);
    const Texts form3 = textsOf(*qr_fitr3, form3Fields);
    // The gain of 63,424 covers the 20,000 carried from 2004, so all of it is used and nothing is
    // left over. As 2005 has no loss of its own, l_tglsum1 stays blank.
    EXPECT_EQ(form3.at("l_tglsumy1"), QStringLiteral("20,000"));
    EXPECT_EQ(form3.at("l_tglsuby1"), QStringLiteral("20,000"));
    EXPECT_EQ(form3.at("l_tglrsty1"), QStringLiteral("0"));
    EXPECT_EQ(form3.at("l_tglrst"), QStringLiteral("0"));
    EXPECT_EQ(form3.at("l_tglsum1"), QString());

    // the defaults: general account and the yen rate of 1 where none was given
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,KPKINDCD,EXCHNGRATE FROM TRD WHERE TRDDT LIKE '2005%' ORDER BY TRDDT")),
              (QStringList{"20050110|1|1", "20050210|1|1", "20050301|5|1", "20050601|1|1", "20050701|1|110.3",
                           "20050801|5|1", "20050901|~|1"}));
    EXPECT_EQ(msg->count(), 0);
    EXPECT_TRUE(logTexts(folder(), now).isEmpty());

    // the forms keep the last filling: a sale with no yen amount is logged and shown as 0
    sql(QStringLiteral("UPDATE TRD SET EXCHNGRATE=NULL WHERE TRDDT='20050701'"));
    // A missing rate brings up the message and leaves the forms alone, so the second one still
    // shows the amount of the first run.
    f_fitr->CalcFitr(QStringLiteral("2005"), false);
    EXPECT_EQ(msg->texts(),
              QStringList{QStringLiteral("為替レートが入力されていない取引があります。\nログを参照の上、株式売買画面にて入力してください。")});
    EXPECT_EQ(qr_fitr2->text(QStringLiteral("l_cntrctsum2")), QStringLiteral("165,505"));
    // With the rate back and an amount of 0 there is no message, and the form is filled again. The
    // sale is still logged, with the same words, so the log holds the line twice after both runs.
    sql(QStringLiteral("UPDATE TRD SET CNTRCTSUM=0,EXCHNGRATE=110.3 WHERE TRDDT='20050701'"));
    msg->clear();
    f_fitr->CalcFitr(QStringLiteral("2005"), false);
    EXPECT_EQ(msg->count(), 0);
    EXPECT_EQ(qr_fitr2->text(QStringLiteral("l_cntrctsum2")), QStringLiteral("0"));
    const QString missing = QStringLiteral("為替レート未入力: 証券会社=B,通貨=2,取引日=20050701,取引No=1,銘柄コード=AAPL,銘柄名=Apple");
    EXPECT_EQ(logTexts(folder(), now), (QStringList{missing, missing}));
    EXPECT_EQ(previewed.size(), 3u);

    delete f_fitr;
    f_fitr = nullptr;
}

TEST_F(WholeYear, PrintsToPdf)
{
    Tf_fitr dialog;
    // Fills the forms without a preview. Printing then takes the texts they hold.
    dialog.CalcFitr(QStringLiteral("2005"), false);
    // VELMO_FORMS_PDF names a folder that keeps the files for a look at the pages.
    const QString keep = qEnvironmentVariable("VELMO_FORMS_PDF");
    const QString dir = keep.isEmpty() ? folder() : keep + QLatin1Char('/');
    int n = 0;
    for (Tqr_fitr *form : {qr_fitr1, qr_fitr2, qr_fitr3}) {
        const QString file = dir + QStringLiteral("form") + QString::number(++n) + QStringLiteral(".pdf");
        printToPdf(*form, file);
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    }
    EXPECT_EQ(msg->count(), 0);
}

// What the forms print can be searched and copied in the file: every fixed
// text and every value comes back as the characters that were drawn, not as
// look-alikes of the same glyph (金 as the radical ⾦).
TEST_F(WholeYear, EveryTextOfTheFormsReadsBackFromThePdf)
{
    // a brand name as the broker file brings it: half-width katakana, a
    // half-width middle dot and the Windows wave dash
    sql(QStringLiteral("UPDATE TRD SET BRANDNM='ﾄﾖﾀ･ｼﾞﾄﾞｳｼｬ～' WHERE TRDDT='20050601'"));
    Tf_fitr dialog;
    dialog.CalcFitr(QStringLiteral("2005"), false);
    // the first form of a year with a net loss, for its "△"
    TaxFigures loss;
    // The figures fit together: 1,234,567 - 1,480,000 - 4,567 = -250,000. Only the total of the
    // charges enters this sum.
    loss.proceeds = 1234567;
    loss.acquisitionCost = 1480000;
    loss.saleCommission = 4000;
    loss.saleCommissionTax = 200;
    loss.totalCharges = 4567;
    loss.netGain = -250000;
    // Has to follow CalcFitr(), which fills the same form and would replace these texts.
    filler.fillForm1(QStringLiteral("2005"), loss, 0);
    // Both texts must be on the forms before printing, or the search further down would pass
    // without having tried them.
    ASSERT_EQ(qr_fitr1->text(QStringLiteral("l_insum_costsum")), QStringLiteral("△250,000"));
    ASSERT_EQ(qr_fitr2->text(QStringLiteral("l_brandnm1")), QStringLiteral("ﾄﾖﾀ･ｼﾞﾄﾞｳｼｬ～"));

    int n = 0;
    for (const Tqr_fitr *form : {qr_fitr1, qr_fitr2, qr_fitr3}) {
        const QString file = folder() + QStringLiteral("form") + QString::number(++n) + QStringLiteral(".pdf");
        printToPdf(*form, file);
        const QString found = pdfText(file);
        int checked = 0;
        for (const LayoutItem &item : form->layout().items) {
            // Items of other kinds count as empty and are skipped, and so are fields without a
            // value.
            QString drawn = item.kind == LayoutItem::Text    ? item.text
                : item.kind == LayoutItem::Field                 ? form->text(item.name)
                                                                 : QString();
            drawn.removeIf([](QChar c) { return c.isSpace(); });
            if (drawn.isEmpty())
                continue;
            ++checked;
            EXPECT_TRUE(found.contains(drawn)) << "form " << n << ": " << drawn.toStdString();
        }
        // Keeps the test from passing because there was hardly anything to compare.
        EXPECT_GT(checked, 10) << "form " << n;
    }
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(WholeYear, FormCutShortByAFullDiskIsReported)
{
    Tf_fitr dialog;
    dialog.CalcFitr(QStringLiteral("2005"), false);
    const QString file = folder() + QStringLiteral("form1.pdf");
    QPrinter printer(QPrinter::HighResolution);
    setUpFormPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    {
        // The limit of 2000 lasts for this block alone, so that it hits the printing and not what
        // the test does afterwards.
        FileSizeLimit full(2000);
        printForm(*qr_fitr1, printer);
    }
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("印刷に失敗しました。\n") + file});
}
