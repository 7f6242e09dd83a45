/*
 * Declares the option page of the parts table, whose controls are public so that the free function
 * readPartsOptions can read them. The controls are created by member initialisers, which run after
 * the PageBase part is built and before the constructor body, so the body can lay them out at
 * once. The list pointers are the exception and are filled in the body. Through ExportOptionsPage
 * the page hands its settings over as one PartsOptions value.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/MainTableParts.h"
#include "export/ui/ExportOptionsPage.h"
#include "selection/ui/SelectionListPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

// Option page "MainTableParts" of the table list, with the shop (OpenCart) options.
class MainTablePartsPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit MainTablePartsPage(QWidget* parent = nullptr);
    // Adds this page's entry to o and leaves the controls as they are.
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QLabel* Label24 = add<QLabel>("Label24", "The maximum number of rows in the [.csv] file");
    // Passed on as the typed text; the page neither parses it nor checks that it is a number.
    QLineEdit* Edit9 = add<QLineEdit>("Edit9");
    // Also governs whether CheckBox119 can be seen.
    QCheckBox* CheckBox27 = add<QCheckBox>("CheckBox27", "Load including additional data");
    // Excludes CheckBox153: ticking either one clears the other, though both may be off.
    QCheckBox* CheckBox119 = add<QCheckBox>("CheckBox119", "Additional data (criteria) save as a separate file");
    // Becomes PartsOptions::shop. The fields on TabSheet111 are read into shopOptions whether or
    // not this is ticked.
    QCheckBox* CheckBox153 = add<QCheckBox>("CheckBox153", "Table for CRM OpenCart and other (to be able to import as csv-file)");
    // Independent of the shop picture names: this sets withImageName, while RadioButton45 to
    // RadioButton47 set shopOptions.imageName.
    QCheckBox* CheckBox5 = add<QCheckBox>("CheckBox5", "Creating value HEX-name image for spare parts");
    QCheckBox* CheckBox172 = add<QCheckBox>("CheckBox172", "To title of spare part need to add additional name");
    QCheckBox* CheckBox154 = add<QCheckBox>("CheckBox154", "inclusive cross-reference of codes");
    // This and the next two boxes fill crossKinds. They are indented under CheckBox154 but stay
    // usable when it is unticked.
    QCheckBox* CheckBox155 = add<QCheckBox>("CheckBox155", "user number");
    QCheckBox* CheckBox156 = add<QCheckBox>("CheckBox156", "original numbers");
    QCheckBox* CheckBox157 = add<QCheckBox>("CheckBox157", "not original numbers");
    QCheckBox* CheckBox171 = add<QCheckBox>("CheckBox171", "inclusive prices from suppliers");

    QTabWidget* tabs = add<QTabWidget>("PageControl_MainTableParts");
    QWidget* TabSheet25 = add<QWidget>("TabSheet25");   // part brands
    QWidget* TabSheet26 = add<QWidget>("TabSheet26");   // product groups
    QWidget* TabSheet55 = add<QWidget>("TabSheet55");   // parts groups
    QWidget* TabSheet111 = add<QWidget>("TabSheet111"); // OpenCart data
    QCheckBox* CheckBox18 = add<QCheckBox>("CheckBox18", "Export only selected brands");
    // Handed to the list panel together with CheckBox23, and not part of PartsOptions.
    QCheckBox* CheckBox22 = add<QCheckBox>("CheckBox22", "Create a list with grouping on the main level");
    QCheckBox* CheckBox23 = add<QCheckBox>("CheckBox23", "Export only the parts belonging to the group");
    QCheckBox* CheckBox69 = add<QCheckBox>("CheckBox69", "Export only the parts belonging to the group");
    // Like CheckBox22, a matter for its list panel; readPartsOptions does not read it.
    QCheckBox* CheckBox77 = add<QCheckBox>("CheckBox77", "Sort by GA_ID");

    QLabel* Label147 = add<QLabel>("Label147", "separator categories");
    // Shown on the page, but not among the fields readPartsOptions copies.
    QLineEdit* Edit105 = add<QLineEdit>("Edit105");
    QCheckBox* CheckBox158 = add<QCheckBox>("CheckBox158", "Add Column ID PARTS (QVR_ART_ID) = SKU OpenCart");
    QCheckBox* CheckBox159 = add<QCheckBox>("CheckBox159", "Add path to the image");
    QLabel* Label166 = add<QLabel>("Label166", "URL path to the images");
    // Goes into imageUrl unchanged, so no slash is added or removed at this point.
    QLineEdit* Edit106 = add<QLineEdit>("Edit106");
    QCheckBox* CheckBox160 = add<QCheckBox>("CheckBox160", "Image are in a folder with the name of the brand");
    // This and the next two buttons form one set; RadioButton47 is the choice at the start.
    QRadioButton* RadioButton45 = add<QRadioButton>("RadioButton45", "Name of image as HEX(brand + space + number part)");
    QRadioButton* RadioButton46 = add<QRadioButton>("RadioButton46", "Name of image as number part");
    QRadioButton* RadioButton47 = add<QRadioButton>("RadioButton47", "Name of image as ART_ID");
    QLabel* Label171 = add<QLabel>("Label171", "Picture format");
    QLineEdit* Edit107 = add<QLineEdit>("Edit107");
    QLabel* Label190 = add<QLabel>("Label190", "Title the groups in the part description");
    // Heading for the criteria; Edit108 beside it holds the one for the cross codes. Swapping them
    // would swap the two headings.
    QLineEdit* Edit109 = add<QLineEdit>("Edit109");
    QLineEdit* Edit108 = add<QLineEdit>("Edit108");
    QCheckBox* CheckBox161 = add<QCheckBox>("CheckBox161", "Description of parts to create a table in html-format");
    QCheckBox* CheckBox162 = add<QCheckBox>("CheckBox162", "Add STATUS column of the product (the default)");
    // The status value itself; it is read even when CheckBox162 leaves the column out.
    QLineEdit* Edit110 = add<QLineEdit>("Edit110");
    QCheckBox* CheckBox163 = add<QCheckBox>("CheckBox163", "Add to the name of spare parts the brand and number part");
    QCheckBox* CheckBox164 = add<QCheckBox>("CheckBox164", "Add EAN");
    // clang-format on

    SelectionListPanel brands; // CheckListBox5
    // Shortcut to the list inside the panel above, null until the constructor body has run that
    // far.
    QListWidget* CheckListBox5 = nullptr;
    SelectionListPanel groups; // CheckListBox9
    QListWidget* CheckListBox9 = nullptr;
    SelectionListPanel partsGroups; // TntCheckListBox17
    QListWidget* TntCheckListBox17 = nullptr;

private:
    // These three handlers run on every change of their box's tick, including changes made by
    // code.
    void CheckBox27Click();
    void CheckBox119Click();
    void CheckBox153Click();
};

// Kept outside the class and limited to public members, so the options can be had from a page
// without an ExportRunOptions.
PartsOptions readPartsOptions(const MainTablePartsPage& p);
