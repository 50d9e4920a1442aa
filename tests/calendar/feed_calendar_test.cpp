// The built-in calendar on a feed: reads over HTTP and from files, the kept copy, the banner.
#include "calendar/FeedCalendar.h"
#include "tests/calendar/FeedTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace newsbell {
namespace {

class SettableClock final : public Clock {
public:
    QDateTime now() const override { return moment; }
    QDateTime moment{QDate(2024, 3, 12), QTime(10, 0), Qt::UTC}; // 11:00 in Berlin
};

const QDate march11(2024, 3, 11);

QByteArray feedWith(const char* title) {
    return QByteArray("<weeklyevents><event><title>") + title +
           "</title><country>USD</country><date>03-12-2024</date><time>8:30am</time>"
           "<impact>High</impact></event></weeklyevents>";
}

// A feed on loopback that answers If-None-Match with 304 while its ETag stands.
class FeedServer {
public:
    FeedServer() {
        server_.Get("/feed.xml",
                    [this](const httplib::Request& request, httplib::Response& answer) {
                        const std::lock_guard lock(mutex_);
                        ++requests;
                        if (!etag.empty() && request.get_header_value("If-None-Match") == etag) {
                            answer.status = 304;
                            return;
                        }
                        answer.status = status;
                        if (!etag.empty()) answer.set_header("ETag", etag);
                        answer.set_content(body.toStdString(), "application/xml");
                    });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& answer) {
            answer.set_redirect("/feed.xml");
        });
        server_.Get("/private/feed.xml",
                    [this](const httplib::Request& request, httplib::Response& answer) {
                        authorization = request.get_header_value("Authorization");
                        answer.set_content(feedWith("private").toStdString(), "application/xml");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FeedServer() { stop(); }

    void stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    QString url(const char* path = "/feed.xml", const char* user = "") const {
        return QStringLiteral("http://") + QLatin1String(user) +
               QStringLiteral("127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path));
    }

    void set(QByteArray newBody, std::string newEtag, int newStatus = 200) {
        const std::lock_guard lock(mutex_);
        body = std::move(newBody);
        etag = std::move(newEtag);
        status = newStatus;
    }

    int requests = 0;
    std::string authorization;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    QByteArray body = feedWith("first");
    std::string etag = "\"v1\"";
    int status = 200;
};

class FeedCalendarTest : public ::testing::Test {
protected:
    FeedCalendar calendarOn(const QString& source) {
        return FeedCalendar({source, testing::newYorkInBerlin(), folder.path()}, clock);
    }

    QString page(const FeedCalendar& calendar) { return QString::fromUtf8(calendar.page(march11)); }

    QTemporaryDir folder;
    SettableClock clock;
    FeedServer server;
};

TEST_F(FeedCalendarTest, reads_conditionally_and_keeps_every_good_read) {
    FeedCalendar calendar = calendarOn(server.url());
    FeedRead first = calendar.read();
    EXPECT_EQ(first.error, QString());
    EXPECT_TRUE(first.changed);
    EXPECT_TRUE(page(calendar).contains(QStringLiteral("javascript:slide(")) &&
                page(calendar).contains(QStringLiteral(">first<")));
    EXPECT_TRUE(page(calendar).contains(QStringLiteral("Календарь из ") + server.url() +
                                        QStringLiteral(", прочитан 12.03.2024 11:00.")));

    clock.moment = clock.moment.addSecs(300);
    const FeedRead again = calendar.read();
    EXPECT_EQ(again.error, QString());
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(page(calendar).contains(QStringLiteral("прочитан 12.03.2024 11:05.")))
        << page(calendar).toStdString();

    server.set(feedWith("second"), "\"v2\"");
    EXPECT_TRUE(calendar.read().changed);
    EXPECT_TRUE(page(calendar).contains(QStringLiteral(">second<")));
    EXPECT_EQ(server.requests, 3);
    EXPECT_EQ(FeedCache(folder.path()).load(server.url())->body, feedWith("second"));

    // A later run sends the kept copy's validators at once.
    FeedCalendar nextRun = calendarOn(server.url());
    const int before = server.requests;
    EXPECT_EQ(nextRun.read().error.toStdString(), "");
    EXPECT_TRUE(QString::fromUtf8(nextRun.page(march11)).contains(QStringLiteral(">second<")));
    EXPECT_EQ(server.requests, before + 1);
}

TEST_F(FeedCalendarTest, a_failed_read_serves_the_last_good_copy_and_says_since_when) {
    FeedCalendar calendar = calendarOn(server.url());
    ASSERT_EQ(calendar.read().error, QString());

    // A document that does not parse and an HTTP error leave the copy in service and on disk.
    server.set("<weeklyevents><event>", "\"broken\"");
    clock.moment = clock.moment.addSecs(600);
    FeedRead broken = calendar.read();
    EXPECT_TRUE(broken.error.startsWith(QStringLiteral("Календарь ") + server.url() +
                                        QStringLiteral(" не прочитан: ") + server.url() +
                                        QStringLiteral(", строка 1: XML не читается")))
        << broken.error.toStdString();
    EXPECT_TRUE(
        broken.error.endsWith(QStringLiteral("В работе копия, прочитанная 12.03.2024 11:00.")));
    server.set("", "", 500);
    EXPECT_TRUE(calendar.read().error.contains(QStringLiteral("сервер ответил HTTP 500")));
    EXPECT_EQ(FeedCache(folder.path()).load(server.url())->body, feedWith("first"));

    server.stop();
    const FeedRead stopped = calendar.read();
    EXPECT_TRUE(stopped.error.contains(QStringLiteral("нет соединения с сервером")))
        << stopped.error.toStdString();
    EXPECT_TRUE(page(calendar).contains(QStringLiteral(">first<")));
    EXPECT_TRUE(page(calendar).contains(
        QStringLiteral("не читается с 12.03.2024 11:10: нет соединения с сервером. "
                       "Показана копия, прочитанная 12.03.2024 11:00.")));

    // The next run finds the copy kept on disk.
    FeedCalendar nextRun = calendarOn(server.url());
    EXPECT_FALSE(nextRun.read().error.isEmpty());
    EXPECT_TRUE(nextRun.hasCopy());
    EXPECT_TRUE(QString::fromUtf8(nextRun.page(march11)).contains(QStringLiteral(">first<")));
}

TEST_F(FeedCalendarTest, follows_redirects_and_writes_no_password_down) {
    FeedCalendar moved = calendarOn(server.url("/moved"));
    EXPECT_EQ(moved.read().error, QString());
    EXPECT_TRUE(page(moved).contains(QStringLiteral(">first<")));

    FeedCalendar secret = calendarOn(server.url("/private/feed.xml", "trader:s3cret@"));
    EXPECT_EQ(secret.read().error, QString());
    EXPECT_EQ(server.authorization, "Basic dHJhZGVyOnMzY3JldA==");
    EXPECT_TRUE(page(secret).contains(QStringLiteral(">private<")));
    EXPECT_FALSE(page(secret).contains(QStringLiteral("s3cret")));
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        QFile kept(folder.filePath(name));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_FALSE(kept.readAll().contains("s3cret")) << name.toStdString();
    }
}

// The window reads the feed again on a thread of its own while the service serves its pages.
TEST_F(FeedCalendarTest, pages_are_served_whole_while_the_feed_is_read_again) {
    const QString file = folder.filePath(QStringLiteral("feed.xml"));
    auto write = [&](const char* title) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(feedWith(title)) > 0;
    };
    ASSERT_TRUE(write("first"));
    FeedCalendar calendar = calendarOn(file);
    ASSERT_EQ(calendar.read().error, QString());
    CalendarServer service(clock, calendar);
    service.start();
    std::thread reader([&] {
        for (int i = 0; i < 20; ++i) {
            write(i % 2 ? "first" : "second");
            calendar.read();
        }
    });
    httplib::Client client("127.0.0.1", service.port());
    for (int i = 0; i < 20; ++i) {
        const auto answer = client.Get(weekPagePath(march11).toStdString());
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->body.find(">first<") != std::string::npos ||
                    answer->body.find(">second<") != std::string::npos);
    }
    reader.join();
}

TEST_F(FeedCalendarTest, files_without_a_copy_fail_and_an_empty_feed_is_a_valid_week) {
    const QString file = folder.filePath(QStringLiteral("feed.xml"));
    FeedCalendar calendar = calendarOn(file);
    const FeedRead missing = calendar.read();
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Календарь ") + file +
                                         QStringLiteral(" не прочитан: файл не открывается")));
    EXPECT_TRUE(missing.error.endsWith(QStringLiteral("Сохранённой копии нет.")));
    EXPECT_FALSE(calendar.hasCopy());
    EXPECT_TRUE(page(calendar).contains(QStringLiteral("eco_date_full_date")));
    EXPECT_FALSE(page(calendar).contains(QStringLiteral("javascript:slide(")));

    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<weeklyevents/>");
    out.close();
    const FeedRead empty = calendar.read();
    EXPECT_EQ(empty.error, QString());
    EXPECT_TRUE(calendar.hasCopy());
    EXPECT_FALSE(page(calendar).contains(QStringLiteral("javascript:slide(")));
    EXPECT_EQ(FeedCache(folder.path()).load(QDir(file).absolutePath())->body, "<weeklyevents/>");
}

} // namespace
} // namespace newsbell
