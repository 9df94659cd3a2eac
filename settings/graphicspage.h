#pragma once

#include <array>

#include "settings/settingspage.h"
#include "settings/swatchtable.h"

class CColorSwatch;
class NumberEdit;
class QPushButton;
class RoomPreview;

// The Graphics page (dialog 107): the room's sizes, Robik's climbing limit and the colour table.
class CGraphicsPage : public SettingsPage {
    Q_OBJECT
  public:
    static constexpr int kDialog = 107;
    static constexpr int kMinimumSize = 1;
    static constexpr int kMaximumSize = 20;

    explicit CGraphicsPage(QWidget* parent = nullptr);

    // The size edits by control number: 1033 width, 1034 length, 1037 height, 1039 climb.
    NumberEdit* SizeEdit(int control) const;
    CColorSwatch* Swatch(int control) const;
    QPushButton* DefaultsButton() const { return defaults_; }
    // Beside the defaults: the high-contrast colour set, string kHighContrastText.
    static constexpr int kHighContrastText = 634;
    QPushButton* HighContrastButton() const { return highContrast_; }
    RoomPreview* Preview() const { return preview_; }

    bool IsValid() const override;
    void ReportInvalid() override;
    void Store() override;

  protected:
    void Open() override;

  private:
    struct SizeField {
        int control;
        int label;
        NumberEdit* edit = nullptr;
    };

    // The first size edit that holds no integer from 1 to 20; nullptr when all do.
    const SizeField* FirstInvalid() const;
    void LoadSwatches();
    SwatchColors Colors() const;
    void SetDefaultColors();
    void SetHighContrastColors();

    // In the order of the page: width, height, length, climb.
    std::array<SizeField, 4> sizes_{{{1033, -2}, {1037, -3}, {1034, -4}, {1039, -5}}};
    std::array<CColorSwatch*, kSwatchCount> swatches_{};
    QPushButton* defaults_ = nullptr;
    QPushButton* highContrast_ = nullptr;
    RoomPreview* preview_ = nullptr;
};
