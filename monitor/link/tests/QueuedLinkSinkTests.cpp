#include "monitor/link/QueuedLinkSink.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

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
    EXPECT_TRUE(posts.empty()) << "a post ran on the link's thread";

    QElapsedTimer timer;
    timer.start();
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
    QCoreApplication::processEvents();
    EXPECT_EQ(posts, 0);
}
