/*
 * Stores a refusal's texts when it is constructed.
 */
#include "platform/core/user_error.h"

namespace platform {

// m_what owns the bytes what() points to.
UserError::UserError(const QString& text, const QString& caption)
    : m_text(text)
    , m_caption(caption)
    , m_what(text.toStdString())
{
}

} // namespace platform
