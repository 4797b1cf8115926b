#include "BootstrapServices.h"

namespace quenbrook::test {

BootstrapUrls ForEachBootstrapKey(const nlohmann::json& services,
                                  const std::function<void(std::string_view, std::size_t)>& key) {
    BootstrapUrls urls;
    if (!services.is_array()) {
        return urls;
    }
    for (const auto& service : services) {
        if (!service.is_array() || service.size() < 2 || !service[0].is_array() ||
            !service[1].is_array()) {
            continue;
        }
        std::vector<std::string> bases;
        for (const auto& url : service[1]) {
            if (url.is_string()) {
                bases.push_back(url.get<std::string>());
            }
        }
        if (bases.empty()) {
            continue;
        }
        urls.push_back(std::move(bases));
        for (const auto& name : service[0]) {
            if (name.is_string()) {
                key(name.get_ref<const std::string&>(), urls.size() - 1);
            }
        }
    }
    return urls;
}

}  // namespace quenbrook::test
