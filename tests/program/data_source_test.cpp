#include "calendar/FeedCache.h"
#include "mainwindow/TForm1.h"
#include "program/CalendarSource.h"
#include "program/DataSourceDialog.h"
#include "program/DataSourceItem.h"
#include "program/KeptSettings.h"
#include "tests/support/Controls.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/SilentServer.h"
#include "tests/support/TestClock.h"
#include "widgets/ElidedLabel.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace newsbell {
namespace {

using namespace testing;

TEST(DataSource, takes_pages_feeds_and_zones_that_will_do) {
    const struct {
        DataSource::Kind kind;
        const char* typed; // the page or the feed
        const char* feedZone;
        const char* tableZone;
        bool good;
    } cases[] = {
        {DataSource::Demo, "", "", "", true},
        {DataSource::Page, "http://127.0.0.1:8080/e_cal.php?duration=weekly", "UTC", "", true},
        {DataSource::Page, "file:///home/trader/week.html", "UTC", "", true},
        {DataSource::Page, "", "UTC", "", false},
        {DataSource::Page, "ftp://calendar.example.org/week", "UTC", "", false},
        {DataSource::Page, "calendar.example.org/week", "UTC", "", false},
        {DataSource::Page, "http:///path", "UTC", "", false},
        {DataSource::Feed, "https://feeds.example.org/thisweek.json", "UTC", "", true},
        {DataSource::Feed, "/home/trader/week.xml", "America/New_York", "Europe/Berlin", true},
        {DataSource::Feed, "file:///home/trader/calendar.ics", "UTC", "", true},
        {DataSource::Feed, "week.xml", "UTC", "", true},
        {DataSource::Feed, "   ", "UTC", "", false},
        {DataSource::Feed, "https:///thisweek.xml", "UTC", "", false},
        {DataSource::Feed, "ftp://feeds.example.org/week.xml", "UTC", "", false},
        {DataSource::Feed, "/home/trader/week.xml", "Mars/Olympus", "", false},
        {DataSource::Feed, "/home/trader/week.xml", "UTC+03:00", "", false},
        {DataSource::Feed, "/home/trader/week.xml", "UTC", "../../etc/passwd", false},
    };
    for (const auto& c : cases) {
        DataSource source;
        source.kind = c.kind;
        source.page = QUrl(c.kind == DataSource::Page ? c.typed : "");
        source.feed = c.kind == DataSource::Feed ? c.typed : "";
        source.feedZone = c.feedZone;
        source.tableZone = c.tableZone;
        const QString problem = dataSourceProblem(source);
        EXPECT_EQ(problem.isEmpty(), c.good) << c.typed << ": " << problem.toStdString();
    }
    EXPECT_EQ(feedSource(" file:///home/trader/calendar.ics "), "/home/trader/calendar.ics");
    EXPECT_EQ(feedSource("week.xml"), QDir::current().absoluteFilePath("week.xml"));
}

TEST(DataSource, the_line_says_where_the_data_come_from_and_how_fresh_they_are) {
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime read(QDate(2025, 12, 7), QTime(18, 27), QTimeZone::utc());
    const QDateTime failed(QDate(2025, 12, 7), QTime(19, 2), QTimeZone::utc());
    const QString address = "https://trader:secret@feeds.example.org/week.xml";
    const struct {
        FeedFreshness freshness;
        const char* line;
    } cases[] = {
        {{}, "Лента: https://feeds.example.org/week.xml, читается..."},
        {{read, true, "", {}}, "Лента: https://feeds.example.org/week.xml, прочитана 07.12 19:27"},
        {{read, false, "", {}},
         "Лента: https://feeds.example.org/week.xml, копия от 07.12 19:27, читается..."},
        {{read, true, "сервер не ответил за 10 с", failed},
         "Лента: https://feeds.example.org/week.xml, копия от 07.12 19:27: сервер не ответил за "
         "10 с (с 07.12 20:02)"},
        {{{}, false, "нет соединения с сервером", failed},
         "Лента: https://feeds.example.org/week.xml не прочитана: нет соединения с сервером (с "
         "07.12 20:02)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feedLine(address, berlin, c.freshness), QString::fromUtf8(c.line));
    DataSource page;
    page.kind = DataSource::Page;
    page.page = QUrl("http://user:password@127.0.0.1:8080/e_cal.php");
    EXPECT_EQ(sourceLine(page), "Страница: http://127.0.0.1:8080/e_cal.php");
    EXPECT_EQ(sourceLine(DataSource{}), "Демонстрационный календарь");
}

const QByteArray oneEvent =
    "<weeklyevents><event><title>Kept</title><date>03-12-2024</date></event></weeklyevents>";

// A scripted open dialog.
class OneFileChooser final : public OpenFileChooser {
public:
    std::optional<QString> chooseFileToOpen(QWidget*, const QString&) override { return file; }
    std::optional<QString> file;
};

class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile feed(feedFile);
        ASSERT_TRUE(feed.open(QIODevice::WriteOnly));
        feed.write(oneEvent);
    }

    // A feed's choice of source, read in Berlin time.
    DataSource feedChoice(const QString& source) const {
        DataSource choice;
        choice.kind = DataSource::Feed;
        choice.feed = source;
        choice.tableZone = "Europe/Berlin";
        return choice;
    }

    std::shared_ptr<CalendarFeed> makeFeed(const DataSource& choice) {
        FeedSettings settings = feedSettings(choice);
        settings.cacheFolder = folder.filePath("cache");
        auto feed = std::make_shared<CalendarFeed>(settings, clock, CalendarFeed::ReadByWindow);
        made = feed;
        return feed;
    }
    DataSourceDialog::FeedMaker feedMaker() {
        return [this](const DataSource& choice) { return makeFeed(choice); };
    }

    // Presses OK and waits for the feed's read, if it starts one.
    static void pressOk(DataSourceDialog& dialog) {
        dialog.buttons->button(QDialogButtonBox::Ok)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.checking(); }, 10000));
    }

    QTemporaryDir folder;
    QString feedFile = folder.filePath("week.xml");
    TestClock clock{QDateTime(QDate(2024, 3, 12), QTime(9, 0), QTimeZone::utc())};
    OneFileChooser files;
    std::weak_ptr<CalendarFeed> made; // the last feed made
};

TEST_F(DataSourceTest, the_dialog_offers_ok_only_while_the_chosen_kind_s_fields_will_do) {
    DataSourceDialog dialog(DataSource{}, feedMaker(), files);
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(dialog.pageField->isEnabled());
    EXPECT_EQ(dialog.feedZoneField->currentText(), "UTC");
    EXPECT_EQ(dialog.tableZoneField->currentText(), QTimeZone::systemTimeZoneId());
    dialog.pageButton->setChecked(true);
    EXPECT_FALSE(ok->isEnabled()) << "no address yet";
    dialog.pageField->setText("https://calendar.example.org/week");
    EXPECT_TRUE(ok->isEnabled());
    dialog.feedButton->setChecked(true);
    EXPECT_FALSE(ok->isEnabled());
    files.file = feedFile;
    dialog.fileButton->click();
    EXPECT_EQ(dialog.feedField->text(), feedFile);
    EXPECT_TRUE(ok->isEnabled());
    dialog.tableZoneField->setCurrentText("Europe/Atlantis");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(dialog.problemLabel->text().contains("Europe/Atlantis"));
    dialog.tableZoneField->setCurrentText("Asia/Tokyo");
    const DataSource chosen = dialog.choice();
    EXPECT_EQ(chosen.kind, DataSource::Feed);
    EXPECT_EQ(chosen.feed, feedFile);
    EXPECT_EQ(chosen.page, QUrl("https://calendar.example.org/week"));
    EXPECT_EQ(chosen.tableZone, "Asia/Tokyo");
}

TEST_F(DataSourceTest, a_new_feed_is_read_before_ok_is_taken_and_a_failure_keeps_the_dialog_open) {
    {
        DataSourceDialog dialog(DataSource{}, feedMaker(), files);
        dialog.feedButton->setChecked(true);
        dialog.feedField->setText(folder.filePath("missing.xml"));
        pressOk(dialog);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        const QString problem = dialog.problemLabel->text();
        EXPECT_TRUE(problem.contains("не прочитана: файл не открывается")) << problem.toStdString();
        EXPECT_TRUE(problem.contains("не изменён"));
        EXPECT_TRUE(made.expired()) << "the failed feed is dropped";

        dialog.feedField->setText(feedFile);
        pressOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const CalendarSource::Calendar calendar = dialog.calendar();
        EXPECT_EQ(calendar.choice.feed, feedFile);
        ASSERT_TRUE(calendar.feed);
        EXPECT_TRUE(calendar.feed->freshness().readThisRun);
        EXPECT_EQ(calendar.feed->settings().zones.feed, QTimeZone::utc());
    }
    // The feed in use is not read again when only the other kinds' fields change.
    DataSourceDialog dialog(feedChoice(feedFile), feedMaker(), files);
    made.reset();
    dialog.pageField->setText("https://calendar.example.org/week");
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(dialog.calendar().feed, nullptr);
}

// The user's choice is asked at once, though another run has just asked it.
TEST_F(DataSourceTest, a_read_that_hangs_shows_it_is_busy_and_can_be_stopped) {
    std::optional<SilentServer> silent(std::in_place);
    FeedCache(folder.filePath("cache")).keepPace(silent->url(), {clock.now(), {}, "", {}});
    DataSourceDialog dialog(DataSource{}, feedMaker(), files);
    dialog.feedButton->setChecked(true);
    dialog.feedField->setText(silent->url());
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    for (int stop = 0; stop < 2; ++stop) {
        ok->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return silent->connections() == stop + 1; }, 5000));
        EXPECT_TRUE(dialog.checking());
        EXPECT_TRUE(dialog.busyBar->isVisibleTo(&dialog));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(dialog.feedField->isEnabled());
        // The stop button, then the dialog's own cancel.
        if (stop == 0) {
            dialog.stopButton->click();
            EXPECT_TRUE(dialog.problemLabel->text().contains("прервано"));
        } else {
            dialog.reject();
        }
        EXPECT_FALSE(dialog.checking());
        EXPECT_FALSE(dialog.busyBar->isVisibleTo(&dialog));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(made.expired()) << "the read keeps its feed until it ends";
    silent.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return made.expired(); }, 10000));
}

// The windows as the source sees them: their browsers' visits and their lines.
class CalendarSourceTest : public DataSourceTest {
protected:
    static CalendarSource::Window window(FakeBrowser& browser, ElidedLabel& line, bool* runs) {
        return {[&browser](const QUrl& page) { browser.navigate(page); }, &line,
                runs ? std::function<bool()>([runs] { return *runs; }) : std::function<bool()>()};
    }
    std::unique_ptr<CalendarSource> source(const CalendarSource::Calendar& shown) {
        return std::make_unique<CalendarSource>(
            shown, [] { return demoPage; }, window(mainBrowser, mainLine, nullptr),
            window(weekBrowser, weekLine, &running), mainBrowser, errors);
    }
    std::shared_ptr<CalendarFeed> readFeed(const DataSource& choice) {
        auto feed = makeFeed(choice);
        EXPECT_EQ(feed->read().error, "");
        return feed;
    }

    static inline const QUrl demoPage{"http://127.0.0.1:9/e_cal.php"};
    FakeBrowser mainBrowser, weekBrowser;
    ElidedLabel mainLine, weekLine;
    bool running = false;
    RecordingMessages messages;
    ErrorReporter errors{messages};
};

TEST_F(CalendarSourceTest, a_new_source_goes_to_both_windows_once_a_week_run_lets_its_page_go) {
    const DataSource feed = feedChoice(feedFile);
    auto first = readFeed(feed);
    const QUrl feedPage(first->server().url());
    auto shown = source({feed, first});
    const std::weak_ptr<CalendarFeed> firstFeed = first;
    first.reset();
    const QString feedLine = "Лента: " + feedFile + ", прочитана 12.03 10:00";
    EXPECT_EQ(mainLine.text(), feedLine);
    EXPECT_EQ(weekLine.text(), feedLine);

    running = true;
    DataSource page = feed;
    page.kind = DataSource::Page;
    page.page = QUrl("https://calendar.example.org/week");
    shown->use({page, nullptr});
    EXPECT_EQ(mainBrowser.visited, std::vector<QUrl>{page.page});
    EXPECT_TRUE(weekBrowser.visited.empty()) << "the week run keeps its page";
    EXPECT_EQ(mainLine.text(), "Страница: https://calendar.example.org/week");
    EXPECT_EQ(weekLine.text(), feedLine);
    EXPECT_FALSE(firstFeed.expired()) << "the week run's page is still served";

    shown->use({DataSource{}, nullptr});
    shown->use({DataSource{}, nullptr}); // the same again: nothing to load
    EXPECT_EQ(mainBrowser.visited, (std::vector<QUrl>{page.page, demoPage}));
    running = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !weekBrowser.visited.empty(); }, 5000));
    EXPECT_EQ(weekBrowser.visited, std::vector<QUrl>{demoPage});
    EXPECT_EQ(weekLine.text(), "Демонстрационный календарь");
    EXPECT_TRUE(firstFeed.expired());

    // A feed that fails says so in both lines after its read.
    auto second = readFeed(feed);
    shown->use({feed, second});
    ASSERT_TRUE(QFile::remove(feedFile));
    clock.advance(std::chrono::minutes(5));
    second->read();
    mainBrowser.finishLoad();
    EXPECT_TRUE(mainLine.text().contains("копия от 12.03 10:00: файл не открывается"))
        << mainLine.text().toStdString();
    EXPECT_TRUE(mainLine.text().endsWith("(с 12.03 10:05)")) << mainLine.text().toStdString();
    EXPECT_EQ(weekLine.text(), mainLine.text());
}

TEST_F(CalendarSourceTest, the_menu_item_keeps_the_choice_and_hands_it_to_the_windows) {
    FakeDesktop fake;
    ErrorReporter formErrors{fake.messages};
    TForm1 form{new FakeBrowser, fake.desktop(), formErrors, demoPage};
    QMenu* menu = control<QMenu>(form, "N1");
    const QList<QAction*> ownItems = menu->actions();
    KeptSettings settings{
        std::make_unique<QSettings>(folder.filePath("newsbell.ini"), QSettings::IniFormat),
        [](const QString&) {}};
    auto shown = source({DataSource{}, nullptr});
    {
        DataSourceItem item(form, *shown, feedMaker(), files, errors, &settings);
        EXPECT_EQ(menu->actions(), (QList<QAction*>{ownItems[0], item.action, ownItems[1]}))
            << "before \"Выход\"";
        EXPECT_EQ(item.action->text(), "Источник данных...");
        const DataSource feed = feedChoice(feedFile);
        item.useCalendar({feed, readFeed(feed)}, "строка 3: событие без даты пропущено");
        EXPECT_EQ(settings.dataSource(), feed);
        EXPECT_EQ(shown->choice(), feed);
        EXPECT_EQ(messages.shown, QStringList{"строка 3: событие без даты пропущено"});
        EXPECT_EQ(mainBrowser.visited.size(), 1u);
    }
    EXPECT_EQ(menu->actions(), ownItems) << "the item leaves the menu with its action";
}

} // namespace
} // namespace newsbell
