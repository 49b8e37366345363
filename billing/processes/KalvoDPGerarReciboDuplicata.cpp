// Receipt report selection: every value, documents included, reaches the select as a bound parameter.
#include "billing/processes/KalvoDPGerarReciboDuplicata.h"

#include "billing/processes/KalvoRRReciboDuplicata.h"

#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"
#include "framework/modules/ParamComum.h"

TKalvoDPGerarReciboDuplicata::TKalvoDPGerarReciboDuplicata() : FRecibos(std::make_unique<TnClientDataSet>()) {}

TKalvoDPGerarReciboDuplicata::~TKalvoDPGerarReciboDuplicata() = default;

void TKalvoDPGerarReciboDuplicata::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPGerarReciboDuplicata"), QString(), L("Gerar Recibo das Contas Recebidas"));
    a->SetVerificaSelecao(PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPGerarReciboDuplicata::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetTransacaoExecucao(false); // reads only
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Recibo das Contas Recebidas"));
    nParamComum::AdicionarPeriodo(p, 1, 2);
    // a list of offices is taken (several: office 0)
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 3, false, L("Escritório"), true));
    p.Add({.Alias = L("pNumeroDcto"),
           .Caption = L("Número Documento"),
           .Position = 4,
           .Dicionario = L("NUMERODCTOCR"),
           .Hint = L("Documentos separados por \";\"")});
}

QString TKalvoDPGerarReciboDuplicata::GerarNumeroDcto(QVariantList &params) const
{
    QStringList itens;
    const QString texto = const_cast<TKalvoDPGerarReciboDuplicata *>(this)->Param(L("pNumeroDcto")).GetAsString();
    for (const QString &dcto : texto.split(u';')) {
        if (dcto.trimmed().isEmpty())
            continue;
        itens << L("(CRA.NUMERODCTOCR = ?)");
        params << dcto.trimmed();
    }
    return itens.join(L(" or "));
}

// A step of the calling report's progress; a person who cancelled it stops the run.
void TKalvoDPGerarReciboDuplicata::Passo()
{
    ++FPasso;
    if (FRelatorio && !FRelatorio->Passo(FPasso))
        Abort();
}

void TKalvoDPGerarReciboDuplicata::Executar()
{
    TnDMPowerParam::Executar();
    FPasso = 0;
    Passo();
    QVariantList params = {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), Param(L("pDataInicial")).GetAsDate(),
                           Param(L("pDataFinal")).GetAsDate()};
    QString sql = L("select CRA.CODIGOESCRIT, CRA.NUMERODCTOCR, CRA.DATARCTOCR, CRA.VALORRCTOCR, CRA.MULTARCTOCR, "
                    "CRA.JURORCTOCR, CRA.DESCONTORCTOCR, CRA.VALORTARIFA, CRA.OBSERVRCTO, "
                    "CL.CODIGOPESSOAFIN as CODIGOCLIENTE, CL.NOME as RAZAOSOCIALCLIENTE, CRE.VALORCR "
                    "from CONTARECEBIDA CRA join CONTARECEBER CRE on CRE.CODIGOESCRIT = CRA.CODIGOESCRIT and "
                    "CRE.NUMERODCTOCR = CRA.NUMERODCTOCR "
                    "join PESSOAFINANCEIRO CL on CL.CODIGOPESSOAFIN = CRE.CODIGOCLIENTE "
                    "where CRA.CODIGOESCRIT = ? and CRA.DATARCTOCR between ? and ?");
    const QString documentos = GerarNumeroDcto(params);
    if (!documentos.isEmpty())
        sql += L(" and (") + documentos + L(")");
    sql += L(" order by CL.CODIGOPESSOAFIN, CRA.NUMERODCTOCR, CRA.SEQCR");

    FRecibos = Nutildb::AbrirSQL(sql, params);
    Passo();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarReciboDuplicata);
