/*
 * Tests a line edit for numbers that shows formatted text when left and the plain number while it
 * has the focus. Text set by the program is parsed and formatted; typed characters are filtered;
 * leaving the field turns the text into the value or, when it is no number, shows a message and
 * takes the focus back. The format tests need no window, while the focus tests need a shown and
 * active one, since the conversions hang on focus changes. A byte limit for line edits is tested
 * at the end.
 */
#include "support/gtest_qt.h"
#include "support/test_env.h"

#include "widgets/cp932_validator.h"
#include "core/msgbox.h"
#include "widgets/numeric_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Types any characters, also those without a key of their own.
void typeChars(QWidget *w, const QString &text)
{
    // The event carries the character as its text with key code 0 and goes straight to the widget,
    // so ¥ or 漢 can be typed without any keyboard layout or input method.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
// Records what a field shows at the moment another widget takes the focus.
class FocusInProbe : public QObject {
public:
    // An event filter runs before the watched widget handles the event, so `seen` holds the text
    // of the field at the very start of the focus change.
    FocusInProbe(QWidget *watched, const TNumericEdit *field) : field_(field) { watched->installEventFilter(this); }
    QString seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            seen = field_->GetText();
        // False passes the event on, so the watched widget takes the focus as usual.
        return false;
    }

private:
    const TNumericEdit *field_;
};
} // namespace

TEST(NumericEdit, Formats)
{
    enum Op { Text, Value };
    struct Case {
        bool comma, yen;
        int decimals;
        Op op;
        const char *input; // SetValue: read as a number, on a filled field
        const char *shown;
    };
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and 0.125 gives 0.13. A result that
    // rounds to zero loses its minus sign, and -1 decimals act like 0. SetText() leaves 1.5 as it
    // is when neither comma nor yen is on, while SetValue() pads it to 1.50. A backslash is read
    // as the yen sign, and text without a number becomes 0, but empty text stays empty.
    const Case cases[] = {
        {true, false, 2, Text, "1234567.891", "1,234,567.89"},
        {true, true, 2, Text, "1234567.891", "¥1,234,567.89"},
        {false, false, 2, Text, "1.5", "1.5"},
        {false, false, 2, Value, "1.5", "1.50"},
        {false, true, 0, Text, "¥1,234", "¥1234"},
        {true, true, 0, Text, "\\1,234", "¥1,234"},
        {false, false, 0, Value, "2.5", "3"},
        {false, false, 0, Value, "-2.5", "-3"},
        {false, false, 2, Value, "0.125", "0.13"},
        {true, false, 0, Value, "-1234.5", "-1,235"},
        {true, false, 2, Value, "-0.001", "0.00"},
        {false, false, -1, Value, "7.6", "8"},
        {false, false, 0, Text, "¥", "0"},
        {false, false, 0, Text, "abc", "0"},
        {true, false, 0, Text, "", ""},
    };
    for (const Case &c : cases) {
        TNumericEdit e;
        e.SetComma(c.comma);
        e.SetYen(c.yen);
        e.SetDecimalPlace(c.decimals);
        const QString input = QString::fromUtf8(c.input);
        if (c.op == Text) {
            e.SetText(input);
        } else {
            // SetValue() leaves an empty field empty, so the field needs some text first.
            e.SetText(QStringLiteral("1"));
            e.SetValue(input.toDouble());
        }
        EXPECT_EQ(e.GetText(), QString::fromUtf8(c.shown)) << c.input;
    }

    TNumericEdit e;
    e.SetComma(true);
    e.SetText(QStringLiteral("1234567.891"));
    EXPECT_DOUBLE_EQ(e.Value(), 1234567.891); // every decimal kept behind the rounded text
    // A new number of decimals formats the kept value again, not the text shown before, so the .89
    // can still appear.
    e.SetDecimalPlace(2);
    EXPECT_EQ(e.GetText(), QStringLiteral("1,234,567.89"));

    // An empty field stays empty whatever is set.
    e.SetText(QString());
    EXPECT_EQ(e.Value(), 0);
    e.SetDecimalPlace(3);
    // The 5 is dropped: both the text and the value stay those of an empty field.
    e.SetValue(5);
    EXPECT_EQ(e.GetText(), QString());
    EXPECT_EQ(e.Value(), 0);
}

// The Qt spellings do not compile on the class, so no caller can take
// setText for SetText; a write past SetText is still read as SetText reads it.
template <class T, class = void> struct HasPublicSetText : std::false_type {};
// Chosen only when setText(QString) can be called from outside the class; otherwise the
// substitution fails silently and the primary template answers false.
template <class T>
struct HasPublicSetText<T, std::void_t<decltype(std::declval<T &>().setText(QString()))>> : std::true_type {};
static_assert(!HasPublicSetText<TNumericEdit>::value);
// Shows that the probe can answer true at all, so the assertion before it means something.
static_assert(HasPublicSetText<QLineEdit>::value);

TEST(NumericEdit, WritesPastSetTextAreParsed)
{
    // The two ways round the hidden name: through a reference to the base class, and through Qt's
    // property system.
    const std::function<void(TNumericEdit &)> writes[] = {
        [](TNumericEdit &e) { static_cast<QLineEdit &>(e).setText(QStringLiteral("1234.5")); },
        [](TNumericEdit &e) { e.setProperty("text", QStringLiteral("1234.5")); },
    };
    for (const auto &write : writes) {
        TNumericEdit e;
        e.SetComma(true);
        e.SetDecimalPlace(2);
        write(e);
        EXPECT_EQ(e.GetText(), QStringLiteral("1,234.50"));
        EXPECT_DOUBLE_EQ(e.Value(), 1234.5);
        // clear() has to drop the value along with the text, or the old 1234.5 would live on
        // behind an empty field.
        e.clear();
        EXPECT_EQ(e.GetText(), QString());
        EXPECT_EQ(e.Value(), 0);
    }
}

class NumericEditFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        ne = new TNumericEdit;
        other = new QLineEdit;
        layout->addWidget(ne);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The tests start with the focus elsewhere, so the first setFocus() on the number field is
        // a real entry.
        other->setFocus(Qt::OtherFocusReason);
    }
    // Enters the field and types over its content, but does not leave it; the conversion comes
    // only when the test moves the focus on. With an empty text it just selects everything.
    void type(const QString &text)
    {
        ne->setFocus(Qt::TabFocusReason);
        ne->selectAll();
        typeChars(ne, text);
    }

    // Declared before `window` and so destroyed after it: the messages stay scripted for as long
    // as the fields exist.
    ScriptedMsgBox msg;
    QWidget window;
    TNumericEdit *ne = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(NumericEditFocus, TypingKeepsOnlyNumberCharacters)
{
    type(QStringLiteral("1a2"));
    EXPECT_EQ(ne->GetText(), QStringLiteral("12"));
    // The full-width ３ is dropped like a letter, and only the plain 4 gets in.
    type(QStringLiteral("３4"));
    EXPECT_EQ(ne->GetText(), QStringLiteral("4"));
    // Inserted text passes the same filter: the x goes, while yen sign, comma, minus and dot may
    // stand anywhere. Whether the whole is a number is judged only on leaving.
    ne->insert(QStringLiteral("x¥1,2-.5"));
    EXPECT_EQ(ne->GetText(), QStringLiteral("4¥1,2-.5"));

    // The byte limit works together with the filter: the a is refused without using up a byte,
    // then 1, 2 and 3 fill the limit and 4 and 5 no longer fit.
    limitBytes(ne, 3);
    type(QStringLiteral("1a2345"));
    EXPECT_EQ(ne->GetText(), QStringLiteral("123"));
}

TEST_F(NumericEditFocus, EditsThePlainNumberAndRefusesAnUnreadableOne)
{
    ne->SetComma(true);
    ne->SetYen(true);
    ne->SetText(QStringLiteral("1234"));
    EXPECT_EQ(ne->GetText(), QStringLiteral("¥1,234"));
    QSignalSpy exited(ne, &TNumericEdit::exited);

    ne->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ne->GetText(), QStringLiteral("1234"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ne->GetText(), QStringLiteral("¥1,234"));

    // Each character is allowed but the whole is no number. Leaving then brings one message, the
    // focus returns, the text stays for correction and Value() keeps the last good 1234.
    type(QStringLiteral("1-2"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(msg.texts(), QStringList{QStringLiteral("範囲外の数値が入力されました。\n[1-2]")});
    EXPECT_EQ(QApplication::focusWidget(), ne);
    EXPECT_EQ(ne->GetText(), QStringLiteral("1-2"));
    EXPECT_EQ(ne->Value(), 1234);

    // A popup or another window is no leaving: no message, the text stays as typed.
    other->setFocus(Qt::PopupFocusReason);
    ne->setFocus(Qt::OtherFocusReason); // back from the popup
    QWidget second;
    second.show();
    QApplication::setActiveWindow(&second);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(msg.count(), 1);
    EXPECT_EQ(ne->GetText(), QStringLiteral("1-2"));

    // Commas are dropped wherever they stand, so 1,2,3 reads as 123.
    type(QStringLiteral("1,2,3"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(msg.count(), 1);
    EXPECT_EQ(ne->Value(), 123);
    EXPECT_EQ(ne->GetText(), QStringLiteral("¥123"));
    // Three leavings count: with 1234, with the refused 1-2 and with 1,2,3. A refused one emits
    // the signal too; the popup and the change of window do not.
    EXPECT_EQ(exited.count(), 3);

    // Emptied by the user: no value.
    type(QString());
    // type() has only selected the old number here, so this one key empties the field.
    QTest::keyClick(ne, Qt::Key_Delete);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ne->GetText(), QString());
    EXPECT_EQ(ne->Value(), 0);
}

TEST_F(NumericEditFocus, EnteringSelectsTheNumberSoTypingReplacesIt)
{
    ne->SetComma(true);
    // Whatever the reason for the focus, 1,500 turns into a selected 1500; the 2 replaces all of
    // it and the 0 follows, which gives 20.
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::OtherFocusReason, Qt::ActiveWindowFocusReason}) {
        ne->SetText(QStringLiteral("1,500"));
        other->setFocus(Qt::TabFocusReason);
        ne->setFocus(reason);
        typeChars(ne, QStringLiteral("20"));
        EXPECT_EQ(ne->GetText(), QStringLiteral("20")) << reason;
        other->setFocus(Qt::TabFocusReason);
    }
}

TEST_F(NumericEditFocus, ANumberPutIntoTheEnteredFieldKeepsItsDecimalsWhenLeft)
{
    // As the tax worked out on leaving the commission, in the field entered next.
    ne->SetComma(true);
    ne->setFocus(Qt::TabFocusReason);
    // Set while the field has the focus. Without decimals it shows 5, and reading that text back
    // on leaving would lose the .25, so an untouched text has to keep the value behind it.
    ne->SetText(QStringLiteral("5.25"));
    EXPECT_EQ(ne->GetText(), QStringLiteral("5"));
    EXPECT_EQ(ne->currentValue(), 5.25);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ne->GetText(), QStringLiteral("5"));
    EXPECT_EQ(ne->Value(), 5.25);
    // Typed over, the typed number counts, also before the field is left.
    ne->setFocus(Qt::TabFocusReason);
    ne->SetText(QStringLiteral("5.25"));
    typeChars(ne, QStringLiteral("6"));
    // 6 and not 56: the number put in by SetText() was still selected, so the key replaced it.
    EXPECT_EQ(ne->currentValue(), 6);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ne->Value(), 6);
}

TEST_F(NumericEditFocus, RealBoxShownOnceAndFocusKept)
{
    // Takes the scripted answers of the fixture out of play, so that a real box opens with its own
    // effect on activation and focus.
    setMsgBoxBackend(nullptr);
    int boxes = 0;
    QString caption;
    // Tries again every 10 ms until a box is up, since the box need not be there on the first turn
    // of the loop. The function refers to itself by reference and so has to live as long as its
    // timers may fire.
    std::function<void()> closeBox = [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            QTimer::singleShot(10, closeBox);
            return;
        }
        ++boxes;
        caption = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
    };
    QTimer::singleShot(0, closeBox);
    type(QStringLiteral("--"));
    other->setFocus(Qt::TabFocusReason);
    // The window becomes active again after the box, with the focus on the field.
    QApplication::setActiveWindow(&window);
    // The focus returns through the event loop after the box has closed, so it is waited for, at
    // most 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ne; }, 2000));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(caption, QStringLiteral("Velmo"));
    EXPECT_EQ(QApplication::focusWidget(), ne);
    EXPECT_EQ(ne->GetText(), QStringLiteral("--"));
    // closeBox stops after its first box and would not close a second one, so a box still open is
    // looked for here.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(NumericEditMdi, ComingBackToAnotherFieldOfItsChildLeavesTheField)
{
    ScriptedMsgBox msg;
    QMdiArea area;
    // Builds one MDI child with two fields and hands both out through the pointers. The area owns
    // the child and the child its fields, so nothing is deleted by hand.
    auto child = [&area](QWidget **first, QWidget **second, bool numeric) {
        auto *w = new QWidget;
        auto *layout = new QVBoxLayout(w);
        *first = numeric ? static_cast<QWidget *>(new TNumericEdit) : new QLineEdit;
        *second = new QLineEdit;
        layout->addWidget(*first);
        layout->addWidget(*second);
        area.addSubWindow(w)->show();
    };
    QWidget *ne_w = nullptr, *own = nullptr, *foreignA = nullptr, *foreignB = nullptr;
    child(&ne_w, &own, true);
    child(&foreignA, &foreignB, false);
    auto *ne = static_cast<TNumericEdit *>(ne_w);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    QSignalSpy exited(ne, &TNumericEdit::exited);
    // `seen` is read only after both rounds. Had `own` taken the focus in the refused round, it
    // would hold 1-2 by then.
    FocusInProbe probe(own, ne);
    ne->SetComma(true);

    // The readable number is taken over and the focus reaches the clicked field. The unreadable
    // one brings a message, keeps the 1000 set at the start of the round and pulls the focus back
    // to the number field.
    const struct {
        const char *typed;
        const char *shown;
        double value;
        QWidget *focus;
        int messages;
    } cases[] = {{"2345", "2,345", 2345, own, 0}, {"1-2", "1-2", 1000, ne, 1}};
    for (const auto &c : cases) {
        msg.clear();
        exited.clear();
        ne->SetText(QStringLiteral("1000"));
        QTest::mouseClick(ne, Qt::LeftButton);
        ne->selectAll();
        typeChars(ne, QString::fromUtf8(c.typed));
        // Another MDI child takes the focus: the field is not left yet.
        QTest::mouseClick(foreignA, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), foreignA);
        // Going to another child sends no signal yet; the one expected below comes from the click
        // on `own`.
        EXPECT_EQ(exited.count(), 0) << c.typed;
        // Back straight to the other field of the field's own child.
        QTest::mouseClick(own, Qt::LeftButton);
        EXPECT_EQ(ne->GetText(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(ne->Value(), c.value) << c.typed;
        EXPECT_EQ(exited.count(), 1) << c.typed;
        EXPECT_EQ(msg.count(), c.messages) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.typed;
    }
    // The other field takes the focus only after the field was left.
    EXPECT_EQ(probe.seen, QStringLiteral("2,345"));
}

TEST(Cp932Limit, CountsBytesAndLeavesProgramTextAlone)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // ab takes 2 bytes and 漢 another 2. 字 would make 6 and is refused, but the c after it still
    // fills the fifth byte.
    limitBytes(edit, 5);
    typeChars(edit, QStringLiteral("ab漢字c"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab漢c"));
    edit->setText(QStringLiteral("1:円"));
    // 1:円 takes 4 of the 5 bytes, so a one-byte replacement character would fit; the character has
    // to be refused, not replaced.
    typeChars(edit, QStringLiteral("한"));
    EXPECT_EQ(edit->text(), QStringLiteral("1:円")); // not in CP932
    // setText() takes all 8 bytes, since the limit holds for typing only.
    edit->setText(QStringLiteral("漢字漢字"));
    EXPECT_EQ(edit->text(), QStringLiteral("漢字漢字"));
    // The text left has 6 bytes and is still over the limit; the edit is allowed because it makes
    // the text shorter.
    QTest::keyClick(edit, Qt::Key_Backspace); // an over-wide text can be shortened
    EXPECT_EQ(edit->text(), QStringLiteral("漢字漢"));
}
