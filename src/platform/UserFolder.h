#pragma once
// The folder the user's own files go under when HOME says nothing: the home folder of the
// account (from the user database), else a folder of the user's own in the temporary folder,
// made for this user alone (mode 0700, owned by the user, never a link), never a path shared
// with other users.

#include <filesystem>

namespace ml {

// $HOME when set; otherwise as above. Empty only when no such folder can be made at all.
std::filesystem::path UserFolder();
// The folder of the user's own in $TMPDIR (else /tmp): "missing-line-<uid>", or a fresh one
// beside it when that name is someone else's (a link, a folder others can enter).
std::filesystem::path UserTemporaryFolder();

}  // namespace ml
