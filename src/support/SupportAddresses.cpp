#include "support/SupportAddresses.h"

#include <string>

#include "shell/SupportAddresses.h"
#include "support/SupportLibrary.h"

namespace {

QUrl ToUrl(const std::string& address) {
    return address.empty() ? QUrl() : QUrl(QString::fromStdString(address));
}

std::string ToText(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

QUrl Resolve(SupportAddresses::Page page) {
    return ToUrl(SupportAddresses::Resolve(page, ManualPath().toStdString()));
}

}  // namespace

QUrl WebsiteUrl() {
    return Resolve(SupportAddresses::Page::kWebsite);
}
QUrl SupportUrl() {
    return Resolve(SupportAddresses::Page::kSupport);
}
QUrl FeatureRequestUrl() {
    return Resolve(SupportAddresses::Page::kFeatureRequest);
}
QUrl GameUrl() {
    return Resolve(SupportAddresses::Page::kGame);
}

bool IsPlaceholderUrl(const QUrl& url) {
    return !url.isValid() || SupportAddresses::IsPlaceholderUrl(ToText(url));
}

QUrl AddressOrManual(const QUrl& configured, const QString& section) {
    return IsPlaceholderUrl(configured) ? ManualSectionUrl(section) : configured;
}

QUrl ManualSectionUrl(const QString& section) {
    return ToUrl(SupportAddresses::ManualSectionUrl(ManualPath().toStdString(), section.toStdString()));
}

QString DisplayAddress(const QUrl& url) {
    return QString::fromStdString(SupportAddresses::DisplayAddress(url.toDisplayString().toStdString()));
}

QString ProgramVersion() {
    return QString::fromUtf8(SupportAddresses::ProgramVersion());
}
