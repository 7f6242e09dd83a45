/*
 * Turns the widgets of the additional-data page into one options struct per table and stores them
 * in ExportRunOptions. ExportAdditionalPage::readOptions walks the rows of additionalPageRows,
 * records each table's switch and, for a ticked box, runs the row's fill, which calls a reader and
 * stores its result with setTable. The readers take language and country from that same
 * ExportRunOptions, so both must be set there before readOptions runs. Limiting lists are read
 * even when their "only" box is clear, and the flag travels beside the list for the table's code
 * to weigh. Row limits are passed on as plain text, with no number check here.
 */
#include "additional/ui/ExportAdditionalPageOptions.h"

#include "additional/ui/ExportAdditionalPage.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportPages.h"
#include "selection/ui/SelectionList.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

ArticleInfoOptions readArticleInfoOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    ArticleInfoOptions o;
    o.rowsPerPart = page.Edit41->text();
    // This list has no "only" flag beside it and is read through brandSeries, whereas the group
    // lists are read through selectionItems and come with a flag.
    o.brands = brandSeries(page.TntCheckListBox13);
    o.onlyGroups = page.CheckBox61->isChecked();
    o.groups = SelectionList::selectionItems(page.TntCheckListBox14);
    o.onlyPartsGroups = page.CheckBox73->isChecked();
    o.partsGroups = SelectionList::selectionItems(page.TntCheckListBox22);
    o.language = run.exportLanguageId;
    o.country = run.exportCountryId;
    return o;
}

// Unlike the article info reader, this one takes its brands through selectionItems with an
// onlyBrands flag, and it sets no language.
ArticleSearchTreeOptions readArticleSearchTreeOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    ArticleSearchTreeOptions o;
    o.rowsPerPart = page.Edit38->text();
    o.finalNodesOnly = page.CheckBox38->isChecked();
    o.onlyBrands = page.CheckBox37->isChecked();
    o.brands = SelectionList::selectionItems(page.TntCheckListBox3);
    o.onlyGroups = page.CheckBox89->isChecked();
    o.groups = SelectionList::selectionItems(page.TntCheckListBox26);
    o.onlyPartsGroups = page.CheckBox90->isChecked();
    o.partsGroups = SelectionList::selectionItems(page.TntCheckListBox27);
    o.country = run.exportCountryId;
    return o;
}

// Shares BrandListOptions with readSupersededOptions, so the compiler won't notice if widgets of
// the two tables are swapped; the widget numbers alone keep them apart.
BrandListOptions readPriceListOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    BrandListOptions o;
    o.rowsPerPart = page.Edit43->text();
    o.brands = brandSeries(page.TntCheckListBox32);
    o.onlyGroups = page.CheckBox102->isChecked();
    o.groups = SelectionList::selectionItems(page.TntCheckListBox33);
    o.onlyPartsGroups = page.CheckBox103->isChecked();
    o.partsGroups = SelectionList::selectionItems(page.TntCheckListBox34);
    o.language = run.exportLanguageId;
    o.country = run.exportCountryId;
    return o;
}

// The check box and the naming choice come from the additional page, but the converter path and
// target format belong to the images page, which may be null.
LogosOptions readLogosOptions(const ExportAdditionalPage& additional, const ExportImagesPage* images,
                              const ExportRunOptions& run) {
    LogosOptions o;
    o.convert = additional.CheckBox34->isChecked();
    o.namedByBrand = additional.RadioButton10->isChecked();
    o.country = run.exportCountryId;
    o.language = run.exportLanguageId;
    // Without an images page the converter fields and the callback keep their defaults, while
    // convert may still be true from the check box.
    if (!images)
        return o;
    o.converterPath = images->Edit12->text();
    o.targetFormat = images->Edit13->text();
    // The callback may be called long after this function has returned, so it holds its own
    // QPointer; once the line edit is destroyed the pointer turns null and the call does nothing.
    QPointer<QLineEdit> edit(images->Edit13);
    o.showTargetFormat = [edit](const QString& format) {
        if (edit)
            edit->setText(format);
    };
    return o;
}

// Besides copying the widgets, this reader hands out a callback through which the run can report a
// size text back to the window.
DocumentsOptions readDocumentsOptions(const ExportAdditionalPage& p, const ExportRunOptions& run) {
    DocumentsOptions o;
    o.brands = brandSeries(p.TntCheckListBox15);
    o.onlyGroups = p.CheckBox65->isChecked();
    o.groups = SelectionList::selectionItems(p.TntCheckListBox16);
    o.onlyPartsGroups = p.CheckBox74->isChecked();
    o.partsGroups = SelectionList::selectionItems(p.TntCheckListBox23);
    o.hexNames = p.RadioButton12->isChecked();
    o.brandFolders = p.CheckBox66->isChecked();
    o.pauseOnProblems = p.CheckBox95->isChecked();
    o.country = run.exportCountryId;
    o.language = run.exportLanguageId;
    // The download size shows on the Export tab, a page of the same window.
    if (QWidget* window = p.window()) {
        // The label is looked up by its object name through the whole window, so renaming it there
        // silently leaves showSize unset.
        QPointer<QLabel> label(window->findChild<QLabel*>(QStringLiteral("Label69")));
        if (label)
            o.showSize = [label](const QString& text) {
                // Checked again at call time, because the label can be destroyed between reading
                // the options and reporting a size.
                if (!label)
                    return;
                label->setText(text);
                // An empty text hides the label, so a caller clears the display by sending an
                // empty string.
                label->setVisible(!text.isEmpty());
            };
    }
    return o;
}

GenericArticleOptions readGenericArticleOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    GenericArticleOptions o;
    o.rowsPerPart = page.Edit74->text();
    o.language = run.exportLanguageId;
    return o;
}

// Serves three rows of the table below: KBA, MIME and number plate. They read the same widgets and
// differ just in the key their options are stored under, so a change here reaches all three.
RegistrationKeyOptions readRegistrationKeyOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    RegistrationKeyOptions o;
    o.rowsPerPart = page.Edit40->text();
    o.makers = brandSeries(page.TntCheckListBox11);
    o.passenger = page.RadioButton21->isChecked();
    o.commercial = page.RadioButton22->isChecked();
    o.country = run.exportCountryId;
    return o;
}

BrandListOptions readSupersededOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    BrandListOptions o;
    o.rowsPerPart = page.Edit42->text();
    o.brands = brandSeries(page.TntCheckListBox29);
    o.onlyGroups = page.CheckBox98->isChecked();
    o.groups = SelectionList::selectionItems(page.TntCheckListBox30);
    o.onlyPartsGroups = page.CheckBox99->isChecked();
    o.partsGroups = SelectionList::selectionItems(page.TntCheckListBox31);
    o.language = run.exportLanguageId;
    o.country = run.exportCountryId;
    return o;
}

// Three independent filters (nodes, generics, makers) each pair a flag with a list; the brands
// have no flag and go through brandSeries.
TermsOfUseOptions readTermsOfUseOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    TermsOfUseOptions o;
    o.rowsPerPart = page.Edit36->text();
    o.separateColumns = page.CheckBox124->isChecked();
    o.withBrandAndCode = page.CheckBox174->isChecked();
    o.brands = brandSeries(page.TntCheckListBox10);
    o.onlySelectedNodes = page.CheckBox48->isChecked();
    o.nodes = SelectionList::selectionItems(page.TntCheckListBox9);
    o.onlySelectedGenerics = page.CheckBox76->isChecked();
    o.generics = SelectionList::selectionItems(page.TntCheckListBox25);
    o.onlySelectedMakers = page.CheckBox51->isChecked();
    o.makers = SelectionList::selectionItems(page.TntCheckListBox8);
    o.passenger = page.RadioButton30->isChecked();
    o.commercial = page.RadioButton31->isChecked();
    o.language = run.exportLanguageId;
    o.country = run.exportCountryId;
    return o;
}

// Here the makers are the list without a flag, read through brandSeries, and the brands are an
// optional filter. No language is set.
TypArtOptions readTypArtOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    TypArtOptions o;
    o.rowsPerPart = page.Edit35->text();
    o.makers = brandSeries(page.TntCheckListBox5);
    o.passenger = page.RadioButton27->isChecked();
    o.commercial = page.RadioButton28->isChecked();
    o.onlySelectedBrands = page.CheckBox44->isChecked();
    o.brands = SelectionList::selectionItems(page.TntCheckListBox7);
    o.onlySelectedNodes = page.CheckBox45->isChecked();
    o.nodes = SelectionList::selectionItems(page.TntCheckListBox6);
    o.onlySelectedGenerics = page.CheckBox75->isChecked();
    o.generics = SelectionList::selectionItems(page.TntCheckListBox24);
    o.country = run.exportCountryId;
    return o;
}

// The makers are an optional filter here, read through selectionItems, unlike in
// readTypArtOptions.
TypSrtOptions readTypSrtOptions(const ExportAdditionalPage& page, const ExportRunOptions& run) {
    TypSrtOptions o;
    o.rowsPerPart = page.Edit39->text();
    o.withTexts = page.CheckBox39->isChecked();
    o.onlySelectedMakers = page.CheckBox40->isChecked();
    o.makers = SelectionList::selectionItems(page.TntCheckListBox4);
    o.passenger = page.RadioButton24->isChecked();
    o.commercial = page.RadioButton25->isChecked();
    o.onlySelectedNodes = page.CheckBox93->isChecked();
    o.nodes = SelectionList::selectionItems(page.TntCheckListBox28);
    o.language = run.exportLanguageId;
    o.country = run.exportCountryId;
    return o;
}

namespace {
using P = ExportAdditionalPage;
using R = ExportRunOptions;
// Searches the page's whole window by type, so the two pages need not know each other; the result
// is null when the window holds no images page, a case readLogosOptions accepts.
const ExportImagesPage* imagesPageOf(const P& p) {
    return p.window() ? p.window()->findChild<const ExportImagesPage*>() : nullptr;
}
} // namespace

// Built once on the first call and kept for the rest of the program, so the returned reference
// stays valid. The switch is stored under the entry's stem and the options under the key named in
// the lambda: a new row must have both name the same table, or the run finds a switch without its
// options. Each reader finishes before setTable changes r, so passing r as both source and target
// is sound.
const std::vector<AdditionalPageRow>& additionalPageRows() {
    // clang-format off
    static const std::vector<AdditionalPageRow> rows = {
        {&P::CheckBox33,  brandLogosExport,        [](const P& p, R& r) { r.setTable(BrandLogosKey, readLogosOptions(p, imagesPageOf(p), r)); }},
        {&P::CheckBox58,  articleInfoExport,       [](const P& p, R& r) { r.setTable(ArticleInfoKey, readArticleInfoOptions(p, r)); }},
        {&P::CheckBox63,  articleDocumentsExport,  [](const P& p, R& r) { r.setTable(ArticleDocumentsKey, readDocumentsOptions(p, r)); }},
        {&P::CheckBox53,  kbaExport,               [](const P& p, R& r) { r.setTable(KbaTableKey, readRegistrationKeyOptions(p, r)); }},
        {&P::CheckBox54,  mimeExport,              [](const P& p, R& r) { r.setTable(MimeTableKey, readRegistrationKeyOptions(p, r)); }},
        {&P::CheckBox55,  numberPlateExport,       [](const P& p, R& r) { r.setTable(NumberPlateTableKey, readRegistrationKeyOptions(p, r)); }},
        {&P::CheckBox35,  articleSearchTreeExport, [](const P& p, R& r) { r.setTable(ArticleSearchTreeKey, readArticleSearchTreeOptions(p, r)); }},
        {&P::CheckBox36,  typeSearchTreeExport,    [](const P& p, R& r) { r.setTable(TypeSearchTreeKey, readTypSrtOptions(p, r)); }},
        {&P::CheckBox42,  typeArticlesExport,      [](const P& p, R& r) { r.setTable(TypeArticlesKey, readTypArtOptions(p, r)); }},
        {&P::CheckBox52,  termsOfUseExport,        [](const P& p, R& r) { r.setTable(TermsOfUseKey, readTermsOfUseOptions(p, r)); }},
        {&P::CheckBox94,  newOldArticlesExport,    [](const P& p, R& r) { r.setTable(SupersededArticlesKey, readSupersededOptions(p, r)); }},
        {&P::CheckBox96,  priceListExport,         [](const P& p, R& r) { r.setTable(PriceListKey, readPriceListOptions(p, r)); }},
        {&P::CheckBox151, genericArticlesExport,   [](const P& p, R& r) { r.setTable(GenericArticlesKey, readGenericArticleOptions(p, r)); }},
    };
    // clang-format on
    return rows;
}

void ExportAdditionalPage::readOptions(ExportRunOptions& o) const {
    for (const AdditionalPageRow& row : additionalPageRows()) {
        const QString stem = row.entry().stem;
        const bool on = (this->*(row.box))->isChecked();
        // The switch is recorded for unticked boxes too, so a table turned off is stated as off
        // and not merely left out.
        o.setSwitch(stem, on);
        // An unticked table's reader isn't run, so no widget lists are gathered for it.
        if (on)
            row.fill(*this, o);
    }
}
