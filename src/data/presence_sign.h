#pragma once

// Whether the heartbeat may sign this workstation's presence: not while a
// database restore runs (the database is being replaced), until the main
// window shows again.

namespace dmpresence {

inline bool SignSuppressed = false;

} // namespace dmpresence
