#pragma once

#include <optional>
#include <string>
#include <vector>

#include "result/FilterChoice.h"

namespace quenbrook {

// The save dialog's choices in the designer's notation, as ParseDialogFilter() reads them.
inline constexpr const char* kSaveDialogFilter = "Text files (*.txt)|*.TXT|Any file (*.*)|*.*";
inline constexpr const char* kSaveDialogDefaultExt = "txt";

// The platform's file-save dialog. The window sets it up once; a save then asks it for a path.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // The file-type list, in order: the first choice is preselected. How a choice is written for
    // the user is the platform's affair.
    virtual void SetFilter(const std::vector<FilterChoice>& choices) = 0;
    // Added to a name typed without an extension.
    virtual void SetDefaultExt(const std::string& extension) = 0;
    // Shows the dialog with `offered` as the proposed name; the chosen path, or nothing when
    // the user cancels. Never asks before overwriting: the save refuses existing files itself.
    virtual std::optional<std::string> Execute(const std::string& offered) = 0;
};

}  // namespace quenbrook
