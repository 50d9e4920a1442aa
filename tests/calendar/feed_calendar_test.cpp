// The built-in calendar on a feed: reads over HTTP and from files, the kept copy, the banner.
#include "calendar/FeedCalendar.h"
#include "tests/support/CalendarRows.h"
#include "tests/support/TestClock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace newsbell {
namespace {

using namespace std::chrono_literals;

const QDate march11(2024, 3, 11);

QByteArray feedWith(const char* title) {
    return QByteArray("<weeklyevents><event><title>") + title +
           "</title><country>USD</country><date>03-12-2024</date><time>8:30am</time>"
           "<impact>High</impact></event></weeklyevents>";
}

// A feed on loopback that answers If-None-Match with 304 while its ETag stands, or an error with
// a Retry-After.
class FeedServer {
public:
    FeedServer() {
        server_.Get("/feed.xml",
                    [this](const httplib::Request& request, httplib::Response& answer) {
                        const std::lock_guard lock(mutex_);
                        ++requests;
                        if (status != 200) {
                            answer.status = status;
                            if (!retryAfter.empty()) answer.set_header("Retry-After", retryAfter);
                            return;
                        }
                        if (!etag.empty() && request.get_header_value("If-None-Match") == etag) {
                            answer.status = 304;
                            return;
                        }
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

    void set(QByteArray newBody, std::string newEtag, int newStatus = 200,
             std::string newRetryAfter = {}) {
        const std::lock_guard lock(mutex_);
        body = std::move(newBody);
        etag = std::move(newEtag);
        status = newStatus;
        retryAfter = std::move(newRetryAfter);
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
    std::string retryAfter;
};

// A server on loopback that answers whole, or a byte at a time (its headers or its body), or
// with header lines without end, for as long as the client listens, up to 20 s.
class TricklingServer {
public:
    enum Mode { Whole, Headers, Body, Flood };

    TricklingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TricklingServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(port_); }

    std::atomic<Mode> mode{Whole};

private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            // A client that stops reading must not hold the server when the test ends.
            const timeval wait{0, 100000};
            ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            char request[4096];
            [[maybe_unused]] const ssize_t ignored = ::recv(connection, request, sizeof request, 0);
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection) {
        const QByteArray body = feedWith("first");
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                                "Content-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n";
        const QByteArray whole = head + body;
        QElapsedTimer time;
        time.start();
        if (mode == Flood) {
            const QByteArray lines =
                "HTTP/1.1 200 OK\r\n" + QByteArray("X-A: b\r\n").repeated(8192);
            while (!stopping_ && time.elapsed() < 20000)
                if (::send(connection, lines.constData(), size_t(lines.size()), MSG_NOSIGNAL) < 0 &&
                    errno != EAGAIN)
                    return;
            return;
        }
        const qsizetype slowFrom = mode == Whole ? whole.size() : mode == Headers ? 0 : head.size();
        if (::send(connection, whole.constData(), size_t(slowFrom), MSG_NOSIGNAL) < 0) return;
        for (qsizetype i = slowFrom; i < whole.size() && !stopping_ && time.elapsed() < 20000;
             ++i) {
            if (::send(connection, whole.constData() + i, 1, MSG_NOSIGNAL) < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class FeedCalendarTest : public ::testing::Test {
protected:
    FeedCalendar calendarOn(const QString& source) {
        return FeedCalendar(
            {source, testing::newYorkInBerlin(), folder.path(), std::chrono::seconds(1)}, clock);
    }

    QString page(const FeedCalendar& calendar) { return QString::fromUtf8(calendar.page(march11)); }

    QTemporaryDir folder;
    testing::TestClock clock{
        QDateTime(QDate(2024, 3, 12), QTime(10, 0), Qt::UTC)}; // 11:00 in Berlin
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

    clock.advance(5min);
    const FeedRead again = calendar.read();
    EXPECT_EQ(again.error, QString());
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(page(calendar).contains(QStringLiteral("прочитан 12.03.2024 11:05.")))
        << page(calendar).toStdString();

    server.set(feedWith("second"), "\"v2\"");
    clock.advance(5min);
    EXPECT_TRUE(calendar.read().changed);
    EXPECT_TRUE(page(calendar).contains(QStringLiteral(">second<")));
    EXPECT_EQ(server.requests, 3);
    EXPECT_EQ(FeedCache(folder.path()).load(server.url())->body, feedWith("second"));

    // A later run sends the kept copy's validators, once the source is due again.
    FeedCalendar nextRun = calendarOn(server.url());
    clock.advance(5min);
    EXPECT_EQ(nextRun.read().error.toStdString(), "");
    EXPECT_TRUE(QString::fromUtf8(nextRun.page(march11)).contains(">second<"));
    EXPECT_EQ(server.requests, 4);
}

TEST_F(FeedCalendarTest, a_failed_read_serves_the_last_good_copy_and_says_since_when) {
    FeedCalendar calendar = calendarOn(server.url());
    ASSERT_EQ(calendar.read().error, QString());

    // A document that does not parse and an HTTP error leave the copy in service and on disk;
    // the page changes when the failures start and when they end.
    server.set("<weeklyevents><event>", "\"broken\"");
    clock.advance(10min);
    FeedRead broken = calendar.read();
    EXPECT_TRUE(broken.changed);
    EXPECT_TRUE(broken.error.startsWith("Календарь " + server.url() + " не прочитан: " +
                                        server.url() + ", строка 1: XML не читается"))
        << broken.error.toStdString();
    EXPECT_TRUE(
        broken.error.endsWith(QStringLiteral("В работе копия, прочитанная 12.03.2024 11:00.")));
    server.set("", "", 500);
    clock.advance(5min);
    const FeedRead refused = calendar.read();
    EXPECT_TRUE(refused.error.contains("сервер ответил HTTP 500"));
    EXPECT_FALSE(refused.changed);
    server.set(feedWith("first"), "\"v1\"");
    clock.advance(5min);
    EXPECT_TRUE(calendar.read().changed);
    EXPECT_EQ(FeedCache(folder.path()).load(server.url())->body, feedWith("first"));

    server.stop();
    clock.advance(5min);
    const FeedRead stopped = calendar.read();
    EXPECT_TRUE(stopped.error.contains("нет соединения с сервером")) << stopped.error.toStdString();
    EXPECT_TRUE(page(calendar).contains(">first<"));
    EXPECT_TRUE(page(calendar).contains("Календарь из " + server.url() +
                                        ": копия от 11:20, источник не отвечает с 11:25 (нет "
                                        "соединения с сервером)."))
        << page(calendar).toStdString();
    clock.advance(24h);
    EXPECT_TRUE(page(calendar).contains(
        "копия от 12.03.2024 11:20, источник не отвечает с 12.03.2024 11:25"));

    // The next run finds the copy kept on disk.
    FeedCalendar nextRun = calendarOn(server.url());
    EXPECT_FALSE(nextRun.read().error.isEmpty());
    EXPECT_TRUE(nextRun.hasCopy());
    EXPECT_TRUE(QString::fromUtf8(nextRun.page(march11)).contains(QStringLiteral(">first<")));
}

// Whatever the source turns into, the read ends at once or by the deadline (1 s here), says why,
// and the copy stays in service.
TEST_F(FeedCalendarTest, every_read_ends_within_its_bounds_and_keeps_the_copy) {
    const QString good = folder.filePath("good.xml"), link = folder.filePath("feed.xml");
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly) && goodFile.write(feedWith("first")) > 0);
    goodFile.close();
    const auto pointTo = [&](const QString& target) {
        QFile::remove(link);
        return QFile::link(target, link);
    };
    TricklingServer trickling;
    struct Case {
        const char* name;
        std::function<bool()> spoil; // turns the source bad
        QString source;
        const char* reason;
    } cases[] = {
        {"FIFO",
         [&] {
             return pointTo(folder.filePath("fifo")) &&
                    ::mkfifo(qPrintable(folder.filePath("fifo")), 0600) == 0;
         },
         link, "это не обычный файл"},
        {"/dev/zero", [&] { return pointTo(QStringLiteral("/dev/zero")); }, link,
         "это не обычный файл"},
        {"folder", [&] { return pointTo(folder.path()); }, link, "это не обычный файл"},
        {"oversized file", [&] { return QFile::resize(good, largestFeedDocument + 1); }, link,
         "документ больше 64 МБ"},
        {"trickled headers",
         [&] {
             trickling.mode = TricklingServer::Headers;
             return true;
         },
         trickling.url(), "документ не пришёл за 1 с"},
        {"trickled body",
         [&] {
             trickling.mode = TricklingServer::Body;
             return true;
         },
         trickling.url(), "документ не пришёл за 1 с"},
        {"header lines without end",
         [&] {
             trickling.mode = TricklingServer::Flood;
             return true;
         },
         trickling.url(), "заголовки ответа больше 1 МБ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pointTo(good));
        trickling.mode = TricklingServer::Whole;
        FeedCalendar calendar = calendarOn(c.source);
        clock.advance(5min);
        ASSERT_EQ(calendar.read().error, "");
        ASSERT_TRUE(c.spoil());
        clock.advance(5min);
        QElapsedTimer time;
        time.start();
        const FeedRead read = calendar.read();
        EXPECT_LT(time.elapsed(), 10000);
        EXPECT_TRUE(read.error.contains(c.reason)) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains("В работе копия, прочитанная 12.03.2024 "));
        EXPECT_TRUE(page(calendar).contains(">first<"));
    }
}

// A feed that says nothing does not replace one that did, and a first one without events is
// said once.
TEST_F(FeedCalendarTest, a_feed_without_events_does_not_replace_one_with_events) {
    const QByteArray noEvents[] = {
        "<weeklyevents/>", "<weeklyevents><event><title>no date</title></event></weeklyevents>",
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:no start\nEND:VEVENT\nEND:VCALENDAR\n"};
    FeedCalendar calendar = calendarOn(server.url());
    ASSERT_EQ(calendar.read().error, "");
    for (const QByteArray& body : noEvents) {
        SCOPED_TRACE(body.toStdString());
        server.set(body, "");
        clock.advance(5min);
        const FeedRead empty = calendar.read();
        EXPECT_TRUE(empty.error.contains("не прочитан: в ленте нет ни одного события\nВ работе "
                                         "копия"))
            << empty.error.toStdString();
        EXPECT_TRUE(page(calendar).contains(">first<"));
        EXPECT_EQ(FeedCache(folder.path()).load(server.url())->body, feedWith("first"));
    }

    FeedCalendar first = calendarOn(server.url("/feed.xml", "first:run@"));
    const FeedRead once = first.read();
    EXPECT_EQ(once.error, "");
    EXPECT_EQ(once.warnings.filter("в ленте нет ни одного события").size(), 1);
    EXPECT_TRUE(first.hasCopy());
    EXPECT_TRUE(first.read().warnings.isEmpty());
}

// However often the window or cron asks, the server is asked once in five minutes; a timer that
// comes half a minute early still reads, and so does the user's own choice of the source.
TEST_F(FeedCalendarTest, a_remote_feed_is_asked_at_most_every_five_minutes_whoever_asks) {
    FeedCalendar calendar = calendarOn(server.url());
    ASSERT_EQ(calendar.read().error, ""); // 11:00
    clock.advance(2min);
    FeedRead soon = calendar.read();
    EXPECT_EQ(soon.error, "");
    EXPECT_FALSE(soon.changed);
    FeedCalendar otherRun = calendarOn(server.url());
    EXPECT_EQ(otherRun.read().error, "");
    EXPECT_TRUE(QString::fromUtf8(otherRun.page(march11)).contains(u">first<"));
    EXPECT_EQ(server.requests, 1);
    clock.advance(2min + 29s);
    calendar.read();
    EXPECT_EQ(server.requests, 1);
    clock.advance(1s);
    calendar.read(); // 11:04:30
    EXPECT_EQ(server.requests, 2);
    EXPECT_EQ(calendar.read(nullptr, FeedCalendar::Asking::Now).error, "");
    EXPECT_EQ(server.requests, 3);

    // After a failure the copy serves, and the message says why the source was not asked.
    server.set("", "", 500);
    clock.advance(5min);
    EXPECT_TRUE(calendar.read().error.contains(u"HTTP 500")); // 11:09:30
    clock.advance(1min);
    soon = calendar.read();
    EXPECT_EQ(server.requests, 4);
    EXPECT_TRUE(soon.error.startsWith(QStringLiteral("Календарь ") + server.url() +
                                      QStringLiteral(" не прочитан: сервер ответил HTTP 500\n")))
        << soon.error.toStdString();
    EXPECT_TRUE(soon.error.endsWith(u"Источник спрашивали в 11:09, снова его спросят не раньше "
                                    "11:14."))
        << soon.error.toStdString();
    EXPECT_TRUE(page(calendar).contains(u"копия от 11:04, источник не отвечает с 11:09"));
    // A file is read whenever asked.
    const QString file = folder.filePath(QStringLiteral("feed.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(feedWith("file")) > 0);
    out.close();
    FeedCalendar fromFile = calendarOn(file);
    EXPECT_EQ(fromFile.read().error, "");
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(fromFile.read().error.contains(u"файл не открывается"));
}

// A 429 or 503 with Retry-After, in seconds or as a date, holds every read and every run back
// till then, the user's choice too; the copy serves meanwhile and the banner says why.
TEST_F(FeedCalendarTest, a_server_that_asks_to_wait_is_not_asked_before_the_time_it_gave) {
    struct Case {
        int status;
        std::string retryAfter;
        QTime until; // UTC; an hour later in Berlin
    } cases[] = {{429, "900", QTime(10, 20)},
                 {503, "Tue, 12 Mar 2024 10:55:00 GMT", QTime(10, 55)}};
    FeedCalendar calendar = calendarOn(server.url());
    ASSERT_EQ(calendar.read().error, ""); // 11:00
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.set("", "", c.status, c.retryAfter);
        clock.advance(5min);
        const int before = server.requests;
        const FeedRead refused = calendar.read();
        const QString why =
            QStringLiteral("сервер ответил HTTP %1 и просит не спрашивать его до %2")
                .arg(c.status)
                .arg(c.until.addSecs(3600).toString(u"HH:mm"));
        EXPECT_TRUE(refused.error.contains(why)) << refused.error.toStdString();
        EXPECT_TRUE(page(calendar).contains(u"источник не отвечает с"));
        EXPECT_TRUE(page(calendar).contains(why + QStringLiteral(").")));
        server.set(feedWith("again"), "\"v2\"");
        const QDateTime until(QDate(2024, 3, 12), c.until, QTimeZone::utc());
        FeedCalendar otherRun = calendarOn(server.url());
        while (clock.now().addSecs(300) < until) {
            clock.advance(5min);
            EXPECT_TRUE(calendar.read(nullptr, FeedCalendar::Asking::Now).error.contains(why));
            EXPECT_TRUE(otherRun.read().error.contains(why));
            EXPECT_TRUE(page(calendar).contains(u">first<"));
        }
        EXPECT_EQ(server.requests, before + 1);
        clock.set(until);
        EXPECT_EQ(calendar.read().error, "");
        EXPECT_TRUE(page(calendar).contains(u">again<"));
        server.set(feedWith("first"), "\"v1\"");
        clock.advance(5min);
        ASSERT_EQ(calendar.read().error, "");
    }
}

TEST(RetryTime, seconds_or_an_http_date_held_to_a_day) {
    const QDateTime now(QDate(2024, 3, 12), QTime(10, 0), QTimeZone::utc());
    struct Case {
        const char* header;
        QDateTime expected; // invalid: nothing readable
    } cases[] = {
        {"120", now.addSecs(120)},
        {"0", now},
        {"99999999999", now.addDays(1)},
        {"Tue, 12 Mar 2024 10:30:00 GMT", now.addSecs(1800)},
        {"Tuesday, 12-Mar-24 10:30:00 GMT", now.addSecs(1800)},
        {"Tue Mar 12 10:30:00 2024", now.addSecs(1800)},
        {"Mon, 11 Mar 2024 10:00:00 GMT", now.addDays(-1)}, // past: no wait
        {"Wed, 20 Mar 2024 10:00:00 GMT", now.addDays(1)},
        {"-5", {}},
        {"soon", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> at = retryTime(QString::fromUtf8(c.header), now);
        EXPECT_EQ(at.value_or(QDateTime()), c.expected) << c.header;
    }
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

// A run killed at any point of keeping a copy leaves the old copy or the new one; the next good
// read leaves no other file behind.
TEST(FeedCache, a_kill_while_keeping_a_copy_loses_neither) {
    QTemporaryDir folder;
    const FeedCache cache(folder.path());
    const QString source = QStringLiteral("http://127.0.0.1:9/feed.xml");
    const QDateTime readAt(QDate(2024, 3, 12), QTime(10, 0), Qt::UTC);
    const auto copyOf = [&](int version) {
        return FeedCopy{QByteArray(200000 + version, char('a' + version % 2)),
                        {QString::number(version), {}},
                        readAt};
    };
    cache.store(source, copyOf(0));
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int version = 1;; ++version) cache.store(source, copyOf(version));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1500 * kill));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::optional<FeedCopy> kept = cache.load(source);
        ASSERT_TRUE(kept) << "kill " << kill;
        EXPECT_EQ(kept->body, copyOf(kept->validators.etag.toInt()).body);
    }
    cache.store(source, copyOf(0));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A body damaged on disk counts as no copy, and the next good read writes it again.
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("*.feed")})) {
        QFile body(folder.filePath(name));
        ASSERT_TRUE(body.open(QIODevice::ReadWrite) && body.write("damage") == 6);
    }
    EXPECT_FALSE(cache.load(source));
    cache.store(source, copyOf(0));
    ASSERT_TRUE(cache.load(source));
    EXPECT_EQ(cache.load(source)->body, copyOf(0).body);
}

} // namespace
} // namespace newsbell
