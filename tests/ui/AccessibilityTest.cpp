// Accessible names and descriptions: the rules on small windows built here, then the main
// window as the product builds it, read through the interface that screen readers use.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "accessibility/Accessibility.h"
#include "look/Fonts.h"
#include "widgets/ClickableLabel.h"

// Lets failing comparisons of texts show the texts.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using quenbrook::ui::ClickableLabel;
using quenbrook::ui::NameControlsForAccessibility;

// An empty string when Qt offers no accessible interface, so a comparison fails instead of
// crashing.
QString AccessibleText(QWidget& widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible == nullptr ? QString() : accessible->text(kind);
}

// The names of the labels a screen reader is told label the widget.
QStringList LabelledBy(QWidget& widget) {
    QStringList names;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    if (accessible != nullptr) {
        // Each relation pairs the labelling interface with its kind; only that label's spoken Name
        // is kept.
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
            names.append(label->text(QAccessible::Name));
        }
    }
    // Empty without an interface or a label relation, which matches the default expectedLabels.
    return names;
}

template <typename Widget>
Widget* Place(QWidget& parent, const char* name, QRect geometry) {
    // Owned by the parent, so every widget a case builds goes with its window; geometry matters
    // because captions are chosen by position.
    auto* widget = new Widget(&parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* Caption(QWidget& parent, const QString& text, QRect geometry) {
    // Every caption shares the object name "caption"; tests look up only "control" by name.
    QLabel* label = Place<QLabel>(parent, "caption", geometry);
    label->setText(text);
    return label;
}

// Each case builds a few widgets, one of them the control called "control", and tells the name
// and description that control must end up with.
struct NamingCase {
    // Also the test's name through the instantiation, so it keeps to letters, digits and
    // underscores.
    const char* name;
    std::function<void(QWidget&)> build;
    QString expectedName;
    QString expectedDescription;
    // Left empty where the control gets no name from a label.
    QStringList expectedLabels = {};
};

// Lets a failing case be printed by its name.
void PrintTo(const NamingCase& namingCase, std::ostream* out) {
    *out << namingCase.name;
}

// A field from x 8, y 24; a caption at y 8 and 13 high ends at 21, 3 pixels above it, with the
// same left edge.
constexpr QRect kField{8, 24, 177, 33};

const std::vector<NamingCase>& NamingCases() {
    static const std::vector<NamingCase> cases = {
        {"button_caption_without_mnemonic_and_its_hint",
         [](QWidget& w) {
             auto* button = Place<QToolButton>(w, "control", {0, 0, 81, 73});
             // The single & is a mnemonic and is dropped; the doubled && stays as one literal &,
             // giving "Save & Close".
             button->setText(QStringLiteral("&Save && Close"));
             button->setToolTip(QStringLiteral("Writes the file"));
         },
         "Save & Close", "Writes the file"},
        {"button_without_hint_is_described_by_its_caption",
         [](QWidget& w) {
             // With no tooltip the description falls back to the name taken from the caption.
             Place<QToolButton>(w, "control", {0, 0, 81, 73})->setText(QStringLiteral("Help"));
         },
         "Help", "Help"},
        {"field_named_by_the_label_just_above_it",
         [](QWidget& w) {
             Caption(w, QStringLiteral("Domain"), {8, 8, 60, 13});
             // Caption 3 pixels above and left-aligned at x 8: it names the field, and the tooltip
             // becomes the description.
             Place<QLineEdit>(w, "control", kField)->setToolTip(QStringLiteral("Domain Name"));
         },
         "Domain",
         "Domain Name",
         {"Domain"}},
        {"field_named_by_the_label_left_of_it_without_its_colon",
         [](QWidget& w) {
             Caption(w, QStringLiteral("&Domain:"), {8, 30, 60, 13});
             // The caption ends at x 68 and the field starts at 72, 4 pixels to its right, within
             // the field's height; the name drops the & and the colon while the label relation
             // keeps the label's own text.
             Place<QLineEdit>(w, "control", {72, 24, 177, 33});
         },
         "Domain",
         "Domain",
         {"Domain:"}},
        {"nearest_of_two_placed_labels_wins",
         [](QWidget& w) {
             Caption(w, QStringLiteral("Above"), {8, 9, 60, 13});  // 2 pixels above
             Caption(w, QStringLiteral("Left"), {0, 30, 2, 13});   // 6 pixels left
             // Both captions are near enough; the one 2 pixels above beats the one 6 pixels to the
             // left.
             Place<QLineEdit>(w, "control", kField);
         },
         "Above",
         "Above",
         {"Above"}},
        {"buddy_label_names_its_field_wherever_it_sits",
         [](QWidget& w) {
             auto* field = Place<QLineEdit>(w, "control", kField);
             // An explicit buddy wins over position: "Server" sits far away, yet it beats
             // "Domain", which sits 3 pixels above.
             Caption(w, QStringLiteral("Server"), {400, 300, 60, 13})->setBuddy(field);
             Caption(w, QStringLiteral("Domain"), {8, 8, 60, 13});
         },
         "Server",
         "Server",
         {"Server"}},
        {"label_too_far_above_leaves_the_hint",
         [](QWidget& w) {
             // At 11 pixels the caption is too far off where 2 and 3 were near, so the tooltip
             // serves as both texts.
             Caption(w, QStringLiteral("Domain"), {8, 0, 60, 13});  // 11 pixels above
             Place<QLineEdit>(w, "control", kField)->setToolTip(QStringLiteral("Domain Name"));
         },
         "Domain Name", "Domain Name"},
        {"label_above_but_not_aligned_leaves_the_hint",
         [](QWidget& w) {
             // The caption begins at x 40 against the field's 8, so it is not aligned, even 3
             // pixels above.
             Caption(w, QStringLiteral("Domain"), {40, 8, 60, 13});
             Place<QLineEdit>(w, "control", kField)->setToolTip(QStringLiteral("Domain Name"));
         },
         "Domain Name", "Domain Name"},
        {"link_above_a_field_is_no_caption",
         [](QWidget& w) {
             // A ClickableLabel in a caption's place names nothing, unlike the QLabel in the same
             // spot.
             Place<ClickableLabel>(w, "link", {8, 8, 60, 13})->setText(QStringLiteral("Site"));
             Place<QPlainTextEdit>(w, "control", kField)->setToolTip(QStringLiteral("Results"));
         },
         "Results", "Results"},
        {"punctuation_caption_gives_way_to_the_hints_first_line",
         [](QWidget& w) {
             auto* link = Place<ClickableLabel>(w, "control", {0, 0, 9, 24});
             link->setText(QStringLiteral("?"));
             // A caption of punctuation alone gives way to the tooltip's first line; each CR
             // becomes a line feed, so "\r\r" reads as "\n\n".
             link->setToolTip(QStringLiteral("Status guide\r\rACTIVE: set by the registry."));
         },
         "Status guide", "Status guide\n\nACTIVE: set by the registry."},
        {"declared_texts_are_kept",
         [](QWidget& w) {
             auto* picture = Place<ClickableLabel>(w, "control", {0, 0, 17, 17});
             picture->setAccessibleName(QStringLiteral("Share"));
             picture->setAccessibleDescription(QStringLiteral("Opens the share page"));
             // Texts set beforehand are kept, and the tooltip is not consulted.
             picture->setToolTip(QStringLiteral("ignored"));
         },
         "Share", "Opens the share page"},
        {"declared_name_alone_becomes_the_description_too",
         [](QWidget& w) {
             // A declared name without a description is copied into the description.
             Place<ClickableLabel>(w, "control", {0, 0, 17, 17})
                 ->setAccessibleName(QStringLiteral("Share"));
         },
         "Share", "Share"},
    };
    // Built once; the instantiation reads it when the tests are registered.
    return cases;
}

class NamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamingTest, NamesAndDescribesTheControl) {
    QWidget window;
    GetParam().build(window);
    // Naming runs after every widget exists, since it decides from sibling positions and buddies.
    NameControlsForAccessibility(window);
    auto* control = window.findChild<QWidget*>(QStringLiteral("control"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->accessibleName(), GetParam().expectedName);
    EXPECT_EQ(control->accessibleDescription(), GetParam().expectedDescription);
    // Checked again through the accessible interface, the view a screen reader gets, beside the
    // widget's own properties.
    EXPECT_EQ(AccessibleText(*control, QAccessible::Name), GetParam().expectedName);
    EXPECT_EQ(AccessibleText(*control, QAccessible::Description), GetParam().expectedDescription);
    EXPECT_EQ(LabelledBy(*control), GetParam().expectedLabels);
}

INSTANTIATE_TEST_SUITE_P(Rules, NamingTest, ::testing::ValuesIn(NamingCases()),
                         [](const ::testing::TestParamInfo<NamingCase>& param) {
                             return param.param.name;
                         });

TEST(NamingTest, LeavesLabelsUnnamedPartsAndQtsInnerWidgetsAlone) {
    QWidget window;
    QLabel* label = Caption(window, QStringLiteral("Domain"), {8, 8, 60, 13});
    // This plain text area still takes the caption above it as its name, where the ClickableLabel
    // case kept the tooltip.
    auto* area = Place<QPlainTextEdit>(window, "area", kField);
    area->setToolTip(QStringLiteral("Results"));
    // No object name, so naming passes it by even though it shows a caption.
    auto* unnamed = new QToolButton(&window);
    unnamed->setText(QStringLiteral("Inner"));

    NameControlsForAccessibility(window);

    EXPECT_EQ(area->accessibleName(), "Domain");
    EXPECT_TRUE(label->accessibleName().isEmpty());
    EXPECT_TRUE(unnamed->accessibleName().isEmpty());
    // Scroll bars the text area creates inside itself must stay unnamed.
    for (const QScrollBar* bar : area->findChildren<QScrollBar*>()) {
        EXPECT_TRUE(bar->accessibleName().isEmpty()) << bar->objectName().toStdString();
    }
}

// ---- The main window ------------------------------------------------------------------------

class WindowAccessibilityTest : public ::testing::Test {
protected:
    // Fonts are loaded once, before any test of the suite builds the windows.
    static void SetUpTestSuite() { quenbrook::ui::LoadFonts(); }

    TForm2 form2_;
    // form2_ is declared first, so it is built before and destroyed after form1_, which holds a
    // reference to it.
    TForm1 form1_{form2_};
};

// What a screen reader announces for each control of the lookup page, and for the few whose
// picture or sign alone would say nothing.
TEST_F(WindowAccessibilityTest, LookupPageControlsAnnounceWhatTheyShow) {
    struct Announced {
        const char* control;
        QString name;
        QString description;
    };
    const Announced expected[] = {
        {"hname", "Domain", "Domain Name"},
        {"DonainComboBox", "Whois Server", "Whois servers"},
        {"g_infoClick", "Domain Whois", "Click to reveal the domain information"},
        {"Memo1", "Domain whois results", "Domain whois results"},
        {"RzBitBtn2", "Help", "About Quenbrook"},
        {"RzBitBtn3", "Buy Domians", "Click to buy domain names."},
        {"RzBitBtn1", "OK", "Thank You! :)"},
        {"RdapBtn", "Ask Registry",
         "Asks the registry of the typed name, address or network directly: by RDAP, or else by "
         "the registry's own WHOIS server, whatever Whois server is chosen. Shortcut: Ctrl+Enter"},
        {"busyStop", "Stop", "Stops the lookup that waits, keeping what has arrived (Esc)"},
        {"FindText", "Find in results",
         "Text to find in the results: Enter finds the next, Shift+Enter the previous, Esc "
         "closes"},
        {"FindPrevious", "Previous match", "Finds the text before the one shown (Shift+Enter)"},
        {"FindNext", "Next match", "Finds the text after the one shown (Enter)"},
    };
    for (const Announced& control : expected) {
        // A failure names the control; ASSERT_NE ends the test at a control that is missing.
        SCOPED_TRACE(control.control);
        auto* widget = form1_.findChild<QWidget*>(QString::fromLatin1(control.control));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->accessibleName(), control.name);
        EXPECT_EQ(AccessibleText(*widget, QAccessible::Description), control.description);
    }
    // A drop-down list's own name on Linux is its chosen entry: the fields are named through the
    // labels above them.
    for (const char* field : {"hname", "DonainComboBox"}) {
        auto* widget = form1_.findChild<QWidget*>(QString::fromLatin1(field));
        ASSERT_NE(widget, nullptr);
        // Joining with spaces makes the whole list of labels equal the name; one label must say
        // exactly that name.
        EXPECT_EQ(LabelledBy(*widget).join(' '), widget->accessibleName()) << field;
    }
    // The "?" is announced by what it is; the status guide is read out whole, with line feeds
    // between its paragraphs.
    auto* guide = form1_.findChild<QWidget*>(QStringLiteral("Label9"));
    // Label9 is the "?" link; it is looked up on its own because its description is checked in
    // parts.
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(AccessibleText(*guide, QAccessible::Name), "Domain status guide");
    const QString description = AccessibleText(*guide, QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QStringLiteral("ACTIVE: "))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("Click to view an image.\n\nF1 ")));
    // The tooltip's CR breaks must not reach the screen reader.
    EXPECT_FALSE(description.contains(QLatin1Char('\r')));
}

TEST_F(WindowAccessibilityTest, EveryControlHasANameAndADescription) {
    // The seventeen controls the main window is expected to have that a user can operate.
    const QStringList declared = {
        "hname",     "DonainComboBox", "g_infoClick", "Label9",  "Memo1",    "SaveBtn",
        "RzBitBtn3", "RzBitBtn2",      "busyStop",    "Memo2",   "Label11",  "RzBitBtn1",
        "Label1",    "Image2",         "Label12",     "RdapBtn", "FindText",
    };
    QStringList seen;
    // Walks every descendant of the main window, Qt's own inner widgets included.
    for (QWidget* widget : form1_.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // What the user can operate: whatever takes focus, and the links.
        const bool operated = widget->focusPolicy() != Qt::NoFocus ||
                              qobject_cast<ClickableLabel*>(widget) != nullptr;
        // The tab bar's scroll arrows belong to Qt, which announces them itself.
        const bool insideTabBar = qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr;
        // Skips widgets with no name, Qt's internal ones, those a user cannot operate, and the tab
        // bar's arrows.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !operated || insideTabBar) {
            continue;
        }
        seen.append(name);
        SCOPED_TRACE(name.toStdString());
        // Trimming makes a name of only spaces fail as an empty one.
        EXPECT_FALSE(AccessibleText(*widget, QAccessible::Name).trimmed().isEmpty());
        EXPECT_FALSE(AccessibleText(*widget, QAccessible::Description).trimmed().isEmpty());
    }
    // The walk met exactly the controls the layout declares: none was skipped by the filter.
    QStringList expected = declared;
    expected.sort();
    seen.sort();
    // Both lists are sorted, so the order of findChildren does not matter; a new operable control
    // fails here until it is declared.
    EXPECT_EQ(seen, expected);
}

}  // namespace
