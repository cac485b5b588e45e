#pragma once

#include <QHash>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ResultCard;
class SelectedTextButton;
class Shimmer;
class TranslationPageModel;

// The translation panel: the input card, the language row and one result card per enabled
// service, in one scrolling column. It shows and drives a TranslationPageModel.
class TranslationPage : public QWidget {
    Q_OBJECT
public:
    explicit TranslationPage(QWidget* parent = nullptr);

    TranslationPageModel* model() const { return _model; }
    QPlainTextEdit* inputBox() const { return _input; }
    // The cards in their order on screen.
    QList<ResultCard*> cards() const;
    Shimmer* shimmer() const { return _cardArea; }
    // Where a card dragged to `pos` (in the card area) lands: the number of cards above it.
    int dropPosition(QPoint pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildInputCard();
    QWidget* _buildLanguageRow();
    void _buildCards();
    void _placeCards();
    void _showLanguages();
    void _move(ResultCard* card, int step);

    TranslationPageModel* _model = nullptr;
    QPlainTextEdit* _input = nullptr;
    SelectedTextButton* _from = nullptr;
    SelectedTextButton* _to = nullptr;
    QToolButton* _swap = nullptr;
    Shimmer* _cardArea = nullptr;
    QVBoxLayout* _cardLayout = nullptr;
    QHash<QString, ResultCard*> _cards;
};
