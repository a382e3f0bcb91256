/*
 * Checks that calls made on a QueuedLinkSink, from the receiver's own thread or another, are
 * queued for the thread of the receiving QObject and run there only once it processes events. Each
 * test passes lambdas that record what arrives in local variables, makes calls on the sink and
 * then drives Qt's event loop by hand. Two limits on delivery are covered as well: deleting the
 * receiver drops its calls, and PumpOwnerThread leaves them queued while events of other objects
 * run.
 */
#include "monitor/link/QueuedLinkSink.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>

#include <string>
#include <thread>
#include <vector>

using namespace monitor::link;

TEST(QueuedLinkSink, PostsFromAnotherThreadArriveInOrderOnTheReceiversThread)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    QObject view;
    std::vector<std::pair<unsigned, std::intptr_t>> posts;
    std::vector<std::thread::id> threads;
    int statusChanges = 0;
    int work = 0;
    // The lambdas write to plain locals without a lock, which holds only because the sink delivers
    // on this thread.
    QueuedLinkSink sink(
        &view,
        [&](unsigned w, std::intptr_t l) {
            posts.emplace_back(w, l);
            threads.push_back(std::this_thread::get_id());
        },
        [&] { ++statusChanges; });

    std::thread worker([&] {
        sink.Post(kPostBytesWaiting, 0);
        sink.Post(kPostTransferDone, 1234);
        sink.RunOnOwnerThread([&] { ++work; });
        sink.StatusChanged();
    });
    worker.join();
    // No events have run here yet, so an entry now could only come from a direct call on the
    // worker.
    EXPECT_TRUE(posts.empty()) << "a post ran on the link's thread";

    QElapsedTimer timer;
    timer.start();
    // The time limit turns a lost call into a failed check instead of an endless loop.
    while ((posts.size() < 2 || statusChanges < 1 || work < 1) && timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0], (std::pair<unsigned, std::intptr_t>(kPostBytesWaiting, 0)));
    EXPECT_EQ(posts[1], (std::pair<unsigned, std::intptr_t>(kPostTransferDone, 1234)));
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(work, 1);
    EXPECT_EQ(statusChanges, 1);
}

TEST(QueuedLinkSink, CallsAfterTheReceiverIsGoneAreDropped)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    int posts = 0;
    auto* view = new QObject;
    QueuedLinkSink sink(
        view, [&](unsigned, std::intptr_t) { ++posts; }, [] {});
    sink.Post(kPostBytesWaiting, 0);
    delete view;  // the queued call goes with it
    sink.Post(kPostBytesWaiting, 0);
    sink.RunOnOwnerThread([&] { ++posts; });
    // Gives a wrongly kept call its chance to run; posts and work share one counter, so one check
    // covers both.
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 0);
}

TEST(QueuedLinkSink, PumpingWhileTheLinkWaitsRunsTheWindowsEventsButHoldsTheLinksCallsUntilItReturns)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    QObject view;
    QObject other;
    std::vector<std::string> order;
    QueuedLinkSink sink(
        &view, [&](unsigned w, std::intptr_t) { order.push_back("post " + std::to_string(w)); },
        [&] { order.push_back("status"); });

    // Queued before the link's call, as a notice of a worker thread would be.
    sink.Post(kPostBytesWaiting, 0);
    sink.RunOnOwnerThread([&] { order.push_back("work"); });
    sink.StatusChanged();
    QMetaObject::invokeMethod(
        &other, [&] { order.push_back("window"); }, Qt::QueuedConnection);
    // The link's call waits, pumping a few times; another thread posts meanwhile.
    for (int slice = 0; slice < 5; ++slice) {
        sink.PumpOwnerThread();
        // Posting in the third of five slices leaves two more pumps that could wrongly deliver it.
        if (slice == 2) {
            std::thread([&] { sink.Post(kPostTransferDone, 0); }).join();
        }
    }
    EXPECT_EQ(order, std::vector<std::string>{"window"}) << "the link's calls ran inside its own wait";

    // Back in the event loop, everything runs in the order it came.
    QElapsedTimer timer;
    timer.start();
    while (order.size() < 5 && timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"window", "post 1", "work", "status", "post 4"}));
}
