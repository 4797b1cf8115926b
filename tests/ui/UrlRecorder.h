#pragma once

#include <QObject>
#include <QUrl>

#include <vector>

namespace quenbrook::test {

// Takes every http and https address handed to the browser for as long as it lives, in place
// of the browser.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder();
    ~UrlRecorder() override;

    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace quenbrook::test
