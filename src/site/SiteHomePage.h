#pragma once

#include <QString>

struct SiteContext;
struct SiteOptions;

// The home page of brands (build/{home page name}.html): a table of the ticked car brands, each a
// link to its model page, with logos when asked; written and then opened.
namespace SiteHomePage {

// Writes and opens the home page. Checks the site folder, the brands and the page name first
// (their messages shown); false when it wrote nothing. A page that cannot be written throws
// SiteError.
bool write(SiteContext& ctx, const SiteOptions& o);

// A brand's name as the stem of its logo file: letters A to Z only, in upper case.
QString LogoFileStem(const QString& brand);

} // namespace SiteHomePage
