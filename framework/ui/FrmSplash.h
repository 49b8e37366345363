// The start-up splash: the program's picture, the suite's module names and a line telling what start-up is doing.
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QLabel;

// Built empty; Preparar (run by the project runner, after construction, so that
// the overrides take part) draws the picture and the module list.
class TnFrmSplashVarnesk : public QWidget
{
    Q_OBJECT
  public:
    explicit TnFrmSplashVarnesk(QWidget *parent = nullptr);
    ~TnFrmSplashVarnesk() override;

    // The names of the suite's other modules that the splash lists.
    virtual QStringList GetListaSplashItens();
    // The background picture; the base draws a plain one of LarguraImagem x AlturaImagem.
    virtual QPixmap ImagemFundo();

    static constexpr int LarguraImagem = 700;
    static constexpr int AlturaImagem = 467;

    void Preparar();
    // The line under the picture ("Abrindo o banco de dados...").
    void SetMensagem(const QString &texto);
    QString Mensagem() const;
    QStringList ItensMostrados() const { return FItens; }

    QLabel *nImageFundo() const { return FImagem; }

  private:
    QLabel *FImagem;
    QLabel *FItensLabel;
    QLabel *FMensagem;
    QStringList FItens;
};
