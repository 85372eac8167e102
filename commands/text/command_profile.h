// The settings the text commands and their dialogs keep: the running
// application's profile (the program's own, or a test's), else the
// process-wide one.
#pragma once

namespace platform {
class Profile;
}

namespace commands::text {

platform::Profile& CommandProfile();

}  // namespace commands::text
