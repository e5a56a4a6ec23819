#pragma once

#include <utility>

namespace platform::db {

// Takes a handler off its slot for a scope and puts it back at the end (a
// handler set meanwhile is replaced by the old one): for the dataset events,
// as Field::detachOnChange() does for the field events.
//
//   ScopedDetach quiet(lines.events().afterPost);
template <typename Handler>
class ScopedDetach {
public:
    explicit ScopedDetach(Handler& slot)
        : m_slot(slot)
        , m_saved(std::move(slot))
    {
        m_slot = Handler();
    }
    ~ScopedDetach() { m_slot = std::move(m_saved); }
    ScopedDetach(const ScopedDetach&) = delete;
    ScopedDetach& operator=(const ScopedDetach&) = delete;

private:
    Handler& m_slot;
    Handler m_saved;
};

} // namespace platform::db
