/*
 * Tests the editable combos of the entry forms: the width of their drop-down list, a limit on
 * typed characters, and the completion of a typed code. The fixture adds a window to the database
 * folder; a test adds its combos first, then shows and activates the window, and only then sends
 * keys.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "widgets/entry_fields.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {
class EntryFields : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        layout = new QVBoxLayout(&window);
    }
    // addWidget() hands the combo to `window`, which deletes it, so a test keeps the bare pointer
    // and frees nothing.
    template <class C> C *add(int width)
    {
        auto *combo = new C;
        combo->setFixedWidth(width);
        layout->addWidget(combo);
        return combo;
    }
    // Keyboard focus takes effect only in the active window, so this comes before setFocus() and
    // the key clicks.
    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    QVBoxLayout *layout = nullptr;
};
} // namespace

TEST_F(EntryFields, DropDownListIsAsWideAsItsWidestItem)
{
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','1001','とても長い名前のさくら工業株式会社',NULL)"));
    auto *fixed = add<MasterCombo>(50);
    fixed->setFixedItems({QStringLiteral("1:一般口座の長い名前"), QStringLiteral("5:特定口座の長い名前")});
    auto *brand = add<BrandCombo>(86);
    // The source names the currency of the row inserted above; the item then reads code, colon,
    // name.
    brand->setCurrencySource([] { return QStringLiteral("1"); });
    showWindow();
    const QString widest[] = {QStringLiteral("5:特定口座の長い名前"), QStringLiteral("1001:とても長い名前のさくら工業株式会社")};
    MasterCombo *combos[] = {fixed, brand};
    for (int i = 0; i < 2; ++i) {
        MasterCombo *combo = combos[i];
        combo->showPopup();
        const int needed = combo->view()->fontMetrics().horizontalAdvance(widest[i]);
        // The viewport leaves out the frame and a scroll bar, so this is the room the text really
        // has.
        EXPECT_GE(combo->view()->viewport()->width(), needed) << widest[i].toStdString();
        combo->hidePopup();
    }
}

TEST_F(EntryFields, TypedLimitStopsTypingButNotDeleting)
{
    auto *combo = add<MasterCombo>(80);
    combo->setFixedItems({QStringLiteral("1:一般"), QStringLiteral("5:特定")});
    // An item such as 5:特定 has four characters and so stands past the limit of 1 from the start;
    // the limit holds for typing, not for what the program or the list puts in.
    combo->setTypedLimit(1);
    showWindow();
    combo->setFocus();
    QLineEdit *edit = combo->lineEdit();

    struct Case {
        const char *start;
        std::function<void()> keys;
        const char *after;
    };
    const Case cases[] = {
        {"5:特定", [&] { QTest::keyClick(edit, Qt::Key_Backspace); }, "5:特"},
        {"5:特定", [&] { QTest::keyClicks(edit, QStringLiteral("x")); }, "5:特定"}, // typing onto an item
        {"5:特定", [&] { edit->setCursorPosition(0); QTest::keyClick(edit, Qt::Key_Delete); }, ":特定"},
        {"5:特定",
         [&] {
             // Deleting works at both ends while the text is still too long: 5:特定 becomes :特定,
             // then :特.
             edit->setCursorPosition(0);
             QTest::keyClick(edit, Qt::Key_Delete);
             edit->end(false);
             QTest::keyClick(edit, Qt::Key_Backspace);
         },
         ":特"},
        {"5:特定",
         [&] {
             QTest::keyClick(edit, Qt::Key_Backspace);
             QTest::keyClicks(edit, QStringLiteral("x"));
         },
         "5:特"}, // deleting is no licence to type past the limit
        {"", [&] { QTest::keyClicks(edit, QStringLiteral("12")); }, "1"},
    };
    for (const Case &c : cases) {
        combo->setText(QString::fromUtf8(c.start));
        // With the cursor at the end and nothing selected, a key adds or removes one character
        // instead of replacing the whole text.
        edit->end(false);
        c.keys();
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.after)) << c.start << " -> " << c.after;
    }
    // An item picked from the list can be emptied to the code and typed again.
    combo->setCurrentIndex(1);
    // Four Backspaces remove the four characters of 5:特定; the 1 then fits the limit and stays a
    // bare code, as typing alone completes nothing.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("1"));
}

TEST_F(EntryFields, FixedListCompletesATypedCode)
{
    MasterCombo combo;
    combo.setFixedItems({QStringLiteral("1:一般"), QStringLiteral("5:特定")});
    const struct {
        const char *typed;
        const char *after;
    } cases[] = {{"5", "5:特定"}, {"1:一般", "1:一般"}, {"5:xx", "5:特定"}, {"9", "9"}, {"", ""}};
    // The part before the colon decides, so 5:xx gets its proper name back. The unknown 9 stays as
    // typed, and complete() returns true for it as well.
    for (const auto &c : cases) {
        combo.setText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(combo.complete()) << c.typed;
        EXPECT_EQ(combo.currentText(), QString::fromUtf8(c.after)) << c.typed;
    }
}
