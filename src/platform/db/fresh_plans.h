#pragma once

namespace platform::db {

// While a FreshPlans lives on a thread, exec() plans every statement with its
// values, as one sent once would be, even a text it has met before and would
// otherwise keep prepared. For the datasets' own reads and writes: their
// tables may grow from nothing while one session keeps working (a new firm,
// a long posting), and a plan kept from the table's first rows would not
// follow it until the server gathers new statistics.
class FreshPlans {
public:
    FreshPlans() { ++depth(); }
    ~FreshPlans() { --depth(); }
    FreshPlans(const FreshPlans&) = delete;
    FreshPlans& operator=(const FreshPlans&) = delete;

    static bool active() { return depth() > 0; }

private:
    static int& depth()
    {
        thread_local int d = 0;
        return d;
    }
};

} // namespace platform::db
