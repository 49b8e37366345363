// IBPT service codes with their rates page, the rates entity with its period check, and the rates browse.
#include "billing/model/KalvoDMLeiTranspServico.h"

#include "billing/model/KalvoDMLeiTransparencia.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"

namespace
{

// One caption serves the service codes, their rates page and the rates browse, so changing it
// renames all of them, menus included.
const QString kCaption = QStringLiteral("Índices (%) IBPT-Lei Transparência");
// The browse's index follows these columns, in the same order as the "order by" of its select.
const QString kChave = QStringLiteral("CODIGOSERVICOIBPT;SIGLAESTADO;SEQALIQUOTA");

// The rates entity and the rates browse both start from these fields, and each then adjusts its
// own by calling Campo again with the same name. What only one of them needs, such as the
// auto-increment or the column types, stays out of here.
void CamposAliquota(TnRecursoDM &r)
{
    r.Campo(L("CODIGOSERVICOIBPT")).Label(L("Serviço IBPT")).Requerido().Dicionario(L("CODIGOSERVICOIBPT")).Oculto();
    r.Campo(L("SIGLAESTADO")).Label(L("UF")).Requerido().Dicionario(L("SIGLAESTADO"));
    r.Campo(L("SEQALIQUOTA")).Label(L("Sequência")).Requerido().Dicionario(L("DICSMALLINT")).Oculto();
    r.Campo(L("DATAINICIALALIQUOTA")).Label(L("Data Inicial")).Requerido().Dicionario(L("DICDATA"));
    r.Campo(L("DATAFINALALIQUOTA")).Label(L("Data Final")).Requerido().Dicionario(L("DICDATA"));
    r.Campo(L("PERCENTFEDERALALIQUOTA")).Label(L("Alíquota % Federal")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(L("PERCENTEXPORTIMPORTALIQUOTA")).Label(L("Alíquota % Exp/Imp")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(L("PERCENTESTADUALALIQUOTA")).Label(L("Alíquota % Estadual")).Requerido().Dicionario(L("DICVALOR"));
    r.Campo(L("PERCENTMUNICIPALALIQUOTA")).Label(L("Alíquota % Municipal")).Requerido().Dicionario(L("DICVALOR"));
    // The one rate field not marked as required, so a rate can be saved without it.
    r.Campo(L("CHAVEALIQUOTA")).Label(L("Chave"));
    r.Campo(L("FONTEALIQUOTA")).Label(L("Fonte")).Requerido();
}

} // namespace

// ---------------------------------------------------------------- service codes

TnRecursoDM TKalvoDMLEITRANSPSERVICO::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("LEITRANSPSERVICO");
    r.Caption = kCaption;
    r.CadCons = L("KalvoDCLEITRANSPSERVICO");
    r.DefAdic.Ordem = L("CodigoServicoIbpt");
    r.Menu({7}, L("02 Cadastros\\35 Serviços"), kCaption, 40);
    r.Campo(L("CODIGOSERVICOIBPT")).Label(L("Serviço IBPT")).Requerido().Dicionario(L("CODIGOSERVICOIBPT"));
    r.Campo(L("DESCRSERVICOIBPT")).Label(L("Descrição")).Requerido();
    r.Campo(L("TIPOSERVICOIBPT")).Label(L("Tipo")).Requerido().Dicionario(L("TIPOSERVICOIBPT"));
    return r;
}

void TKalvoDMLEITRANSPSERVICO::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The rates open as a detail page tied to the current service code through this field, which
    // is why the code is hidden among the rate fields.
    CriarDetalhe(L("TKalvoDMLeiTranspServicoAliquota"), L("CodigoServicoIbpt"), kCaption);
}

KALVO_REGISTER_CLASS(TKalvoDMLEITRANSPSERVICO);

// ---------------------------------------------------------------- rates

TnRecursoDM TKalvoDMLEITRANSPSERVICOALIQUOTA::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("LEITRANSPSERVICOALIQUOTA");
    r.Caption = kCaption;
    r.CadCons = L("KalvoDCLEITRANSPSERVICOALIQUOTA");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CodigoServicoIbpt, SiglaEstado, SeqAliquota");
    r.Menu({7}, L("02 Funcionários\\010 Cadastros"), kCaption, 2);
    r.DefAdic.Menus.last().criarMenu = false;
    CamposAliquota(r);
    // Together with service code and state, this number tells rates apart, so one state can hold
    // several rates for different periods.
    r.Campo(L("SEQALIQUOTA")).AutoIncrementar();
    r.SemControleDireito();
    return r;
}

// Two rates of one service code and state may not cover exactly the same period.
void TKalvoDMLEITRANSPSERVICOALIQUOTA::ValidarDado()
{
    // The base checks run first, before the query for a repeated period.
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const TnField *inicio = Campo(L("DATAINICIALALIQUOTA"));
    const TnField *fim = Campo(L("DATAFINALALIQUOTA"));
    // A new rate is always checked, an edited one only when either date differs from its old
    // value. Without that test, correcting just a percentage would find the rate's own stored row
    // and be refused as a duplicate. Once a date has changed, the stored row still holds the old
    // period and no longer matches.
    const bool verificar = ds->State() == dsInsert ||
                           (ds->State() == dsEdit && (nValor::Comparar(inicio->Value(), inicio->OldValue()) != 0 ||
                                                      nValor::Comparar(fim->Value(), fim->OldValue()) != 0));
    if (!verificar)
        return;
    // Both dates must be equal for a clash: with 01/01 to 30/06 stored, the same period is refused
    // for that code and state, while 01/01 to 31/07 is accepted.
    if (nDMSQLDataSet::PegarTemRegistro(
            L("LEITRANSPSERVICOALIQUOTA"),
            L("CODIGOSERVICOIBPT = ? and SIGLAESTADO = ? and DATAINICIALALIQUOTA = ? "
              "and DATAFINALALIQUOTA = ?"),
            {Campo(L("CODIGOSERVICOIBPT"))->Value(), Campo(L("SIGLAESTADO"))->Value(), inicio->Value(), fim->Value()},
            &Conexao()))
        throw EnException(L("Já existe um índice cadastrado para o mesmo estado e período!"));
}

KALVO_REGISTER_CLASS(TKalvoDMLEITRANSPSERVICOALIQUOTA);

TnRecursoDM TKalvoDCLEITRANSPSERVICOALIQUOTA::Recurso()
{
    // Unlike the tax browses, this one is built from scratch, because it reads through its own
    // select instead of naming a table.
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = kCaption;
    r.CadCons = L("KalvoDMLEITRANSPSERVICOALIQUOTA");
    r.nLogChanges = false;
    r.Indexs = {{L("Seq"), kChave}};
    // Column names here must match those given to Campo, both in CamposAliquota and in the typing
    // below; a new rate column needs all three.
    r.CommandText = L("select t_t.CODIGOSERVICOIBPT, t_t.SIGLAESTADO, t_t.SEQALIQUOTA, t_t.DATAINICIALALIQUOTA, "
                      "t_t.DATAFINALALIQUOTA, t_t.PERCENTFEDERALALIQUOTA, t_t.PERCENTEXPORTIMPORTALIQUOTA, "
                      "t_t.PERCENTESTADUALALIQUOTA, t_t.PERCENTMUNICIPALALIQUOTA, t_t.CHAVEALIQUOTA, "
                      "t_t.FONTEALIQUOTA from LEITRANSPSERVICOALIQUOTA t_t "
                      "order by t_t.CODIGOSERVICOIBPT, t_t.SIGLAESTADO, t_t.SEQALIQUOTA");
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), kCaption, 10);
    r.DefAdic.Menus.last().criarMenu = false;
    CamposAliquota(r);
    // No table is named for this browse, so each column of the select gets its type here.
    r.Campo(L("CODIGOSERVICOIBPT")).Tipagem(TnFieldType::Integer);
    r.Campo(L("SIGLAESTADO")).Tipagem(TnFieldType::FixedChar, 2);
    r.Campo(L("SEQALIQUOTA")).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("DATAINICIALALIQUOTA")).Tipagem(TnFieldType::Date);
    r.Campo(L("DATAFINALALIQUOTA")).Tipagem(TnFieldType::Date);
    for (const char *c : {"PERCENTFEDERALALIQUOTA", "PERCENTEXPORTIMPORTALIQUOTA", "PERCENTESTADUALALIQUOTA",
                          "PERCENTMUNICIPALALIQUOTA"})
        r.Campo(L(c)).Tipagem(TnFieldType::Decimal, 2, 18);
    // Has to come after CamposAliquota, which sets this label; here the browse leaves it empty
    // while the entity keeps its own.
    r.Campo(L("PERCENTEXPORTIMPORTALIQUOTA")).Label(QString());
    r.Campo(L("CHAVEALIQUOTA")).Tipagem(TnFieldType::String, 10);
    r.Campo(L("FONTEALIQUOTA")).Tipagem(TnFieldType::String, 20);
    r.SemControleDireito();
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCLEITRANSPSERVICOALIQUOTA);
