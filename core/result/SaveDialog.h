#pragma once

#include <optional>
#include <string>

namespace quenbrook {

inline constexpr const char* kSaveDialogFilter = "Text files (*.txt)|*.TXT|Any file (*.*)|*.*";
inline constexpr const char* kSaveDialogDefaultExt = "txt";

// The platform's file-save dialog. The window sets it up once; a save then asks it for a path.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // "label|pattern|label|pattern...": the first choice is preselected.
    virtual void SetFilter(const std::string& filter) = 0;
    // Added to a name typed without an extension.
    virtual void SetDefaultExt(const std::string& extension) = 0;
    // Shows the dialog with `offered` as the proposed name; the chosen path, or nothing when
    // the user cancels. Never asks before overwriting: the save refuses existing files itself.
    virtual std::optional<std::string> Execute(const std::string& offered) = 0;
};

}  // namespace quenbrook
