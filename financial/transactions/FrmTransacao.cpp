#include "financial/transactions/FrmTransacao.h"

#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/GradeProcesso.h"

#include <QTableView>

TnFrmTransacao::TnFrmTransacao(TnDMPowerParam &processo, QWidget *parent) : TnFrmPowerParam(processo, parent)
{
    TnGradeProcesso *grade = Grade(L("grdDestino"));
    auto *modelo = grade && grade->Tabela() ? qobject_cast<TnModeloDataSet *>(grade->Tabela()->model()) : nullptr;
    const TnClientDataSet *destino = grade ? grade->Def().DataSet : nullptr;
    if (!modelo || !destino)
        return;
    modelo->CorTexto = [destino](int linha) {
        const int campo = destino->FieldIndex(L("ContaSugerida"));
        if (campo < 0 || linha < 0 || linha >= destino->RecordCount())
            return 0;
        const QVariant v = destino->ValueAt(linha, campo);
        return !nValor::IsNull(v) && nValor::AsInteger(v, L("ContaSugerida")) == 1 ? 0x515151 : 0;
    };
}

KALVO_REGISTER_JANELA_PROCESSO(TnFrmTransacao);
