/*
 * Adds to the standard parameter window of a transaction a grey text for suggested accounts, a
 * balance label under the destinations grid and a status strip at the foot. The constructor fits
 * these onto the layouts its base class has already built, and stops early when a piece it needs
 * is not there. From then on the process drives the window: each TotaisLidos signal makes both
 * refresh methods read the texts and the colour again. Those methods check their labels first, as
 * either part may not have been created.
 */
#include "financial/transactions/FrmTransacao.h"

#include "financial/transactions/FprDPTransacao.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/GradeProcesso.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

namespace
{

// The box among `lay` and the layouts inside it that holds `w`, and its place there.
QBoxLayout *caixaDe(QLayout *lay, const QWidget *w, int &posicao)
{
    // A null layout ends the loop at once, which lets the recursion pass item->layout() without a
    // test for items that are not layouts.
    for (int i = 0; lay && i < lay->count(); ++i) {
        QLayoutItem *item = lay->itemAt(i);
        if (item->widget() == w) {
            posicao = i;
            // Gives null when the widget sits in a layout that is not a box, such as a grid. The
            // position alone therefore proves nothing; callers must test the returned pointer.
            return qobject_cast<QBoxLayout *>(lay);
        }
        if (QBoxLayout *caixa = caixaDe(item->layout(), w, posicao))
            return caixa;
    }
    return nullptr;
}

} // namespace

TnFrmTransacao::TnFrmTransacao(TnDMPowerParam &processo, QWidget *parent) : TnFrmPowerParam(processo, parent)
{
    TnGradeProcesso *grade = Grade(L("grdDestino"));
    auto *modelo = grade && grade->Tabela() ? qobject_cast<TnModeloDataSet *>(grade->Tabela()->model()) : nullptr;
    const TnClientDataSet *destino = grade ? grade->Def().DataSet : nullptr;
    if (!modelo || !destino)
        return;
    // The model keeps this function and calls it by row, so the captured data set has to outlive
    // its use there. A return of 0 means no special colour.
    modelo->CorTexto = [destino](int linha) {
        const int campo = destino->FieldIndex(L("ContaSugerida"));
        // The field may be absent and the row may be out of range, and neither may reach
        // ValueAt().
        if (campo < 0 || linha < 0 || linha >= destino->RecordCount())
            return 0;
        const QVariant v = destino->ValueAt(linha, campo);
        return !nValor::IsNull(v) && nValor::AsInteger(v, L("ContaSugerida")) == 1 ? 0x515151 : 0;
    };

    // The balance's panel, under the destinations' group; it follows each reading of their footer.
    auto *transacao = qobject_cast<TnFprDPTransacao *>(&processo);
    int posicao = -1;
    // With the grid at place 2 of its box, the label goes in at 3, directly below it in a vertical
    // box.
    QBoxLayout *caixa = grade->parentWidget() ? caixaDe(grade->parentWidget()->layout(), grade, posicao) : nullptr;
    if (!transacao || !caixa)
        return;
    FSaldo = new QLabel(grade->parentWidget());
    FSaldo->setObjectName(L("pnlSaldo"));
    FSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caixa->insertWidget(posicao + 1, FSaldo);
    // Passing this as context ends the connection when the window is destroyed, so the lambda
    // cannot run on a dead window.
    connect(transacao, &TnFprDPTransacao::TotaisLidos, this, [this] {
        AtualizarSaldo();
        AtualizarStatus();
    });
    // Shows the balance already known, without waiting for the next signal.
    AtualizarSaldo();

    // The status strip at the foot of the window.
    if (auto *principal = qobject_cast<QBoxLayout *>(layout())) {
        auto *barra = new QStatusBar(this);
        barra->setObjectName(L("barraStatus"));
        barra->setSizeGripEnabled(false);
        FAlteracao = new QLabel(barra);
        FAlteracao->setObjectName(L("pnlUltimaAlteracao"));
        FAlteracao->setFixedWidth(380);
        FCabecalho = new QLabel(barra);
        FCabecalho->setObjectName(L("pnlTransacao"));
        barra->addWidget(FAlteracao);
        // The stretch of 1 gives this label the width left over by the fixed 380 pixels of the
        // other.
        barra->addWidget(FCabecalho, 1);
        principal->addWidget(barra);
        AtualizarStatus();
    }
}

// The signal reaches this even when the window's layout is not a box and no strip was made, hence
// the test on the label.
void TnFrmTransacao::AtualizarStatus()
{
    const auto *transacao = qobject_cast<const TnFprDPTransacao *>(Processo());
    if (!FAlteracao || !transacao)
        return;
    FAlteracao->setText(transacao->TextoUltimaAlteracao());
    FCabecalho->setText(transacao->LblTransacao());
}

void TnFrmTransacao::AtualizarSaldo()
{
    const auto *transacao = qobject_cast<const TnFprDPTransacao *>(Processo());
    if (!FSaldo || !transacao)
        return;
    FSaldo->setText(transacao->TextoSaldo());
    // Only the text colour is set; the label takes the other roles from its inherited palette.
    QPalette paleta;
    paleta.setColor(QPalette::WindowText, QColor::fromString(transacao->CorSaldo()));
    FSaldo->setPalette(paleta);
}

KALVO_REGISTER_JANELA_PROCESSO(TnFrmTransacao);
