#include "financial/ledger/FrmConsultaFluxoCaixa.h"

#include "framework/core/Literal.h"
#include "framework/modules/MsgTree.h"
#include "framework/ui/Editores.h"
#include "framework/ui/GradeProcesso.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>

TnFrmConsultaFluxoCaixa::TnFrmConsultaFluxoCaixa(TnDMPowerParam &processo, QWidget *parent)
    : TnFrmPowerParam(processo, parent)
{
    TnGradeProcesso *fluxo = Grade(L("grdFluxo"));
    TnGradeProcesso *detalhe = Grade(L("grdDetalhe"));
    if (fluxo && detalhe && detalhe->Tabela() && fluxo->parentWidget() == detalhe->parentWidget()) {
        // The detail is as high as its header and a few rows (its columns share the grid's width); the days take
        // whatever the window has left, on a page with thin margins.
        QTableView *t = detalhe->Tabela();
        t->setFixedHeight(t->horizontalHeader()->sizeHint().height() +
                          LinhasDetalhe * t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth());
        if (auto *caixa = qobject_cast<QBoxLayout *>(fluxo->parentWidget()->layout())) {
            caixa->setStretchFactor(fluxo, 1);
            caixa->setStretchFactor(detalhe, 0);
            caixa->setContentsMargins(4, 4, 4, 4);
        }
        // The page's tab names the days already.
        if (auto *titulo = fluxo->findChild<QLabel *>(L("grdFluxo_Titulo")))
            titulo->hide();
        // Moving to another day shows its detail with the columns that detail has (the process changes which
        // columns are shown by the kind of row).
        connect(fluxo->Tabela()->selectionModel(), &QItemSelectionModel::currentRowChanged, detalhe,
                [detalhe] { detalhe->Recarregar(); });
    }
    // A consultation seldom has messages: their list takes room only while it holds some.
    QTreeWidget *mensagens = ArvoreMensagens();
    mensagens->setVisible(mensagens->topLevelItemCount() > 0);
    if (const QSharedPointer<TnMsgTreeLista> lista = processo.GetMsgTreeLista()) {
        connect(lista.data(), &TnMsgTreeLista::NoAdicionado, mensagens, [mensagens] { mensagens->show(); });
        connect(lista.data(), &TnMsgTreeLista::Limpa, mensagens, [mensagens] { mensagens->hide(); });
    }
    // As high as the screen lets it be.
    resize(width(), qMax(height(), 728));
    nEditores::CaberNaTela(*this);
}

KALVO_REGISTER_JANELA_PROCESSO(TnFrmConsultaFluxoCaixa);
