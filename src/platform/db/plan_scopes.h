#pragma once

namespace platform::db {

// A scope that holds on its thread while an object of it lives (nested ones
// count). Each Tag has its own count.
template <class Tag>
class PlanScope {
public:
    PlanScope() { ++depth(); }
    ~PlanScope() { --depth(); }
    PlanScope(const PlanScope&) = delete;
    PlanScope& operator=(const PlanScope&) = delete;

    static bool active() { return depth() > 0; }

private:
    static int& depth()
    {
        thread_local int d = 0;
        return d;
    }
};

// While a KeepPlans lives on a thread, execPrepared keeps every statement it
// runs prepared for the session, also those that would otherwise be planned
// with their values at every run because they hold a range over a parameter.
// For readers whose rows are picked by equal keys, with the range only
// sifting the few rows found: a plan made without the values is as good
// there, and parsing and planning the text again at every run would be the
// larger part of their cost. The server still compares its kept plan with
// ones made for the values and uses those when they are cheaper.
class KeepPlans : public PlanScope<KeepPlans> {};

// While a FreshPlans lives on a thread, exec() plans every statement with its
// values, as one sent once would be, even a text it has met before and would
// otherwise keep prepared. For the datasets' own reads and writes: their
// tables may grow from nothing while one session keeps working (a new firm,
// a long posting), and a plan kept from the table's first rows would not
// follow it until the server gathers new statistics.
class FreshPlans : public PlanScope<FreshPlans> {};

} // namespace platform::db
