// The background thread of the sound layer: its jobs run in order, and held jobs wait.
#include "sound/engine/AudioWorker.h"

#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>

namespace {

class Ran
{
public:
    std::function<void()> job(int number)
    {
        return [this, number] {
            const std::lock_guard lock(m_mutex);
            m_numbers.push_back(number);
        };
    }
    std::vector<int> numbers()
    {
        const std::lock_guard lock(m_mutex);
        return m_numbers;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_numbers;
};

TEST(AudioWorker, HeldJobsWaitForTheReleaseThenRunInOrder)
{
    Ran ran;
    AudioWorker worker;
    worker.hold();
    for (int number = 1; number <= 3; ++number)
        worker.post(ran.job(number));
    QTest::qWait(100);
    EXPECT_TRUE(ran.numbers().empty());

    worker.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.numbers().size() == 3; }, 5000));
    EXPECT_EQ(ran.numbers(), (std::vector<int>{ 1, 2, 3 }));

    worker.post(ran.job(4)); // released for good
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.numbers().size() == 4; }, 5000));
}

TEST(AudioWorker, AWorkerThatEndsRunsTheJobsStillHeld)
{
    Ran ran;
    std::optional<AudioWorker> worker(std::in_place);
    worker->hold();
    worker->post(ran.job(1));
    worker->post(ran.job(2));
    worker.reset();
    EXPECT_EQ(ran.numbers(), (std::vector<int>{ 1, 2 }));
}

}
