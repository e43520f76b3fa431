// The new template dialog: its layout, and OK and Cancel with the name checks; and the asked
// deletion of a template.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "paints/template_deletion.h"
#include "paints/template_name_entry.h"
#include "support/test_folders.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"

namespace tessaro {

namespace {

namespace fs = std::filesystem;

}  // namespace

// Runs the dialog and the deletion against real files in a program home that init() renews before
// each test, so no file or message carries over. Scripted messages take the place of message
// boxes: a test may queue answers beforehand and then reads back what was shown. enter() takes a
// name through typing, OK and the end of the dialog, and can hand back a spy on the creation
// signal.
class TemplateLibraryWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::ProgramHome> home_;
  testing::ScriptedMessages messages_;
  // The dialog's callback reads this member when called, so a test sets it before entering a name.
  QStringList listed_;

  fs::path templateFile(const std::string& name) const {
    return home_->path() / "templates" / (name + ".csv");
  }

  // Types name into a new dialog and clicks OK; the dialog must close whatever happened.
  void enter(const QString& name, QSignalSpy** created = nullptr) {
    auto* dialog =
        new TemplateNameEntry(ProgramFolder(home_->path()), messages_, [this] { return listed_; });
    // Turns null only when the dialog is destroyed, so the wait below proves deletion and not just
    // hiding.
    QPointer<TemplateNameEntry> alive(dialog);
    // Has no parent, so it outlives the dialog and keeps the recorded signals; a caller that
    // passes created must delete it.
    auto* spy = new QSignalSpy(dialog, &TemplateNameEntry::templateCreated);
    dialog->show();
    QTest::keyClicks(dialog->NewTemplateName, name);
    QTest::mouseClick(dialog->AcceptName, Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
    if (created != nullptr) {
      *created = spy;
    } else {
      delete spy;
    }
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::ProgramHome>();
    messages_.shown.clear();
    messages_.answers.clear();
    listed_ = QStringList{"No Templates"};
  }

  void hasItsLayout() {
    TemplateNameEntry dialog(ProgramFolder(home_->path()), messages_, {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter A New Template Name"));
    QVERIFY(!dialog.isModal());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.width() >= 243);
    QVERIFY(dialog.NewTemplateName->width() >= 225);
    // The name field above, "Cancel" at its left and "OK" at its right edge below it.
    const QRect field = dialog.NewTemplateName->geometry();
    QCOMPARE(dialog.NeverMind->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.AcceptName->text(), QStringLiteral("OK"));
    const QRect cancel = dialog.NeverMind->geometry();
    const QRect ok = dialog.AcceptName->geometry();
    // QRect::bottom() is the last row inside: a field at top 10 with height 20 ends at 29, so the
    // buttons start at 30 or lower.
    QVERIFY(cancel.top() > field.bottom() && ok.top() == cancel.top());
    QCOMPARE(cancel.left(), field.left());
    QCOMPARE(ok.right(), field.right());
  }

  void createsAnEmptyTemplate() {
    QSignalSpy* created = nullptr;
    enter(QStringLiteral("Autumn Kit"), &created);
    // The count line alone, with a zero between blanks and CR LF, is a template without paints.
    QCOMPARE(testing::ReadFile(templateFile("Autumn Kit")), std::string(" 0 \r\n"));
    QCOMPARE(created->count(), 1);
    QCOMPARE(created->first().first().toString(), QStringLiteral("Autumn Kit"));
    QVERIFY(messages_.shown.empty());
    delete created;
  }

  void refusesBadNamesAndCreatesNothing() {
    fs::create_directories(home_->path() / "templates");
    // Binary mode keeps CR LF as written, and the temporary stream closes at the end of the
    // statement, before the dialog runs.
    std::ofstream(templateFile("Kit"), std::ios::binary) << " 1 \r\n1,2,3,\"M\",\"P\",\"N\"\r\n";
    listed_ = QStringList{"Kit"};
    // An empty text means that only the title is compared. The empty name types no keys at all.
    const struct {
      QString name, text, title;
    } cases[] = {
        {"", "Please enter a name for your template", "No Name Entered!"},
        {"Kit", "That name is already used!", "Duplicate Name"},
        {"../Data/Kit", "", "Invalid Name"},
    };
    for (const auto& c : cases) {
      // Cleared for each case, so the size of 1 below counts this case's message alone.
      messages_.shown.clear();
      QSignalSpy* created = nullptr;
      enter(c.name, &created);
      QCOMPARE(messages_.shown.size(), std::size_t{1});
      if (!c.text.isEmpty()) QCOMPARE(messages_.shown[0].text, c.text);
      QCOMPARE(messages_.shown[0].title, c.title);
      QCOMPARE(created->count(), 0);
      delete created;
    }
    // Had the duplicate name been accepted, the paint line would be gone.
    QCOMPARE(testing::ReadFile(templateFile("Kit")),
             std::string(" 1 \r\n1,2,3,\"M\",\"P\",\"N\"\r\n"));
    // From templates, "../Data/Kit" plus ".csv" leads to Data/Kit.csv in the home folder, so that
    // is where a stray file would appear.
    QVERIFY(!fs::exists(home_->path() / "Data" / "Kit.csv"));
  }

  void deletesOnlyAfterOkAndNeverTheLastTemplate() {
    fs::create_directories(home_->path() / "templates");
    std::ofstream(templateFile("Kit"), std::ios::binary) << " 0 \r\n";
    const ProgramFolder folder(home_->path());

    // The last argument is the template count as the caller gives it: 1 refuses without asking,
    // while 2 asks, with the same folder on disk.
    QVERIFY(!DeleteTemplateAsked(nullptr, messages_, folder, "Kit", 1));
    QCOMPARE(messages_.shown.size(), std::size_t{1});
    QCOMPARE(messages_.shown[0].text, QStringLiteral("Cannot Delete the LAST Template!"));
    QCOMPARE(messages_.shown[0].title, QStringLiteral("Tessaro"));
    QVERIFY(fs::exists(templateFile("Kit")));

    messages_.answers = {MessageBoxes::Answer::Cancel};
    QVERIFY(!DeleteTemplateAsked(nullptr, messages_, folder, "Kit", 2));
    QCOMPARE(messages_.shown.size(), std::size_t{2});
    QCOMPARE(messages_.shown[1].text,
             QStringLiteral("Are you CERTAIN you want to delete the template Kit?"));
    QCOMPARE(messages_.shown[1].title, QStringLiteral("Delete Template"));
    QVERIFY(messages_.shown[1].buttons == MessageBoxes::Buttons::OkCancel);
    QVERIFY(fs::exists(templateFile("Kit")));

    // The queued Cancel is used up, and without a queued answer the question counts as answered
    // with OK.
    QVERIFY(DeleteTemplateAsked(nullptr, messages_, folder, "Kit", 2));
    QVERIFY(!fs::exists(templateFile("Kit")));
    QCOMPARE(messages_.shown.size(), std::size_t{3});

    // Already gone: the failure is reported.
    QVERIFY(!DeleteTemplateAsked(nullptr, messages_, folder, "Kit", 2));
    // Three messages so far, then the question as shown[3] and the error naming the file as
    // shown[4].
    QCOMPARE(messages_.shown.size(), std::size_t{5});
    QVERIFY(messages_.shown[4].text.contains(QString::fromStdString(templateFile("Kit").string())));
  }

  void cancelChangesNothing() {
    auto* dialog =
        new TemplateNameEntry(ProgramFolder(home_->path()), messages_, [this] { return listed_; });
    QPointer<TemplateNameEntry> alive(dialog);
    dialog->show();
    // "Kit" is not in listed_, so the name is no duplicate and the missing file is due to Cancel.
    QTest::keyClicks(dialog->NewTemplateName, QStringLiteral("Kit"));
    QTest::mouseClick(dialog->NeverMind, Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!fs::exists(templateFile("Kit")));
  }
};

}  // namespace tessaro

// The class has Q_OBJECT inside a .cpp file, so the .moc include must stay below it to supply its
// meta-object code.
QTEST_MAIN(tessaro::TemplateLibraryWindowTest)
#include "template_library_window_test.moc"
