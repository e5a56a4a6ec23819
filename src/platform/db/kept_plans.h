#pragma once

namespace platform::db {

// While a KeepPlans lives on a thread, execPrepared keeps every statement it
// runs prepared for the session, also those that would otherwise be planned
// with their values at every run because they hold a range over a parameter.
// For readers whose rows are picked by equal keys, with the range only
// sifting the few rows found: a plan made without the values is as good
// there, and parsing and planning the text again at every run would be the
// larger part of their cost. The server still compares its kept plan with
// ones made for the values and uses those when they are cheaper.
class KeepPlans {
public:
    KeepPlans() { ++depth(); }
    ~KeepPlans() { --depth(); }
    KeepPlans(const KeepPlans&) = delete;
    KeepPlans& operator=(const KeepPlans&) = delete;

    static bool active() { return depth() > 0; }

private:
    static int& depth()
    {
        thread_local int d = 0;
        return d;
    }
};

} // namespace platform::db
