#pragma once

// The mail and letter windows in the shell: templates, compose, the mailing,
// fax and SMS lists, the subscriptions of a contact, the preview browser,
// form letters, the individual letter and envelopes, with the partner
// window's roads to them and the previews' mail.

namespace shell {

class WindowRegistry;
void wireCorrespondence(WindowRegistry& reg);

} // namespace shell
