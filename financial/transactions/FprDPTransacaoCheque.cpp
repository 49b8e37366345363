// The cheques of an account line: which kind the line takes, the entry of one cheque, the selection of stored
// cheques, editing and removing, the totals and the suggestion of payee and value.
#include "financial/transactions/FprDPTransacaoCheque.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/TeclaEspaco.h"

#include <utility>

// Offers the cheque entry only under host modules 7, 51, 53 and 54; for any other host the list is
// left as it came. The class is named as text, so a rename of the type has to reach this string
// too.
void TnFprDPTransacaoCheque::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51, 53, 54}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPTransacaoCheque"), QString(), L("Transação - Cheques"), 3);
    a->SetImageIndex(52);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

// Builds the whole entry once: parameters, the in-memory cheque table, its grid and the buttons.
// Which of the fields a user really sees is not settled here but in AplicarConfiguracao, after the
// account line is known.
void TnFprDPTransacaoCheque::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    // The cheques go to the model only: the run writes nothing.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Cheques"));
    // Each parameter takes the next position, so the order of the Add calls is the order of the
    // entry; a new field goes where it should appear and needs no renumbering.
    int pos = 0;
    const auto oculto = [&](const char *alias) {
        p.Add({.Alias = L(alias), .ParType = npqptHidden, .Position = pos++});
    };
    oculto("pCodigoEscrit");
    oculto("pTipoChamada");
    oculto("pTipoMovimento");
    p.Add({.Alias = L("pCodigoCliente"),
           .Caption = L("Cliente/Fornecedor"),
           .Position = pos++,
           .Dicionario = L("CODIGOPESSOAFIN"),
           .CaptionSeparador = L("Cheque")});
    // The bank stays hidden in every mode. It is never typed: Executar derives it from the agency
    // or from the registered bank account.
    p.Add({.Alias = L("pCodigoBanco"), .Caption = L("Banco"), .Position = pos++, .Visible = false});
    p.Add({.Alias = L("pCodigoAgenciaBanc"),
           .Caption = L("Agência"),
           .Position = pos++,
           .Consult = L("DrunvelDCAgencia"),
           .ConsultFields = L("CODIGOAGENCIABANC")});
    p.Add({.Alias = L("pNumeroConta"), .Caption = L("Nº Conta"), .Position = pos++, .MaxLength = 15});
    p.Add({.Alias = L("pCodigoPessoaFin"), .Caption = L("Titular"), .Position = pos++, .Requerid = true});
    p.Add({.Alias = L("pDigConta"), .Caption = L("Dig. Conta"), .Position = pos++, .MaxLength = 10});
    p.Add({.Alias = L("pCodigoConta"), .Caption = L("Conta Banc."), .Position = pos++});
    p.Add({.Alias = L("pNumeroChequeFpr"), .Caption = L("Número Cheque"), .Position = pos++, .MaxLength = 20});
    p.Add({.Alias = L("pValor"), .Caption = L("Valor"), .Position = pos++});
    p.Add({.Alias = L("pDataEmissao"), .Caption = L("Emissão"), .Position = pos++, .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pDataPrevisao"), .Caption = L("Previsão"), .Position = pos++, .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pNominal"), .Caption = L("Nominal"), .Position = pos++, .MaxLength = 100});
    p.Add({.Alias = L("pDataInicial"),
           .Caption = L("Data Inicial Emissão"),
           .Position = pos++,
           .Dicionario = L("DICDATA"),
           .CaptionSeparador = L("Filtros")});
    p.Add(
        {.Alias = L("pDataFinal"), .Caption = L("Data Final Emissão"), .Position = pos++, .Dicionario = L("DICDATA")});
    p.Add({.Alias = L("pOperacaoFechar"),
           .ParType = npqptHidden,
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Atualizar Valor Conta=0;Validar Total Conta=1"),
           .Position = pos++,
           .Value = L("0")});
    // The totals and the state of the entry.
    p.Add({.Alias = L("pTotalCheques"),
           .Caption = L("Valor Total Cheques R$ "),
           .Position = pos++,
           .Enabled = false,
           .CaptionSeparador = L("Totais")});
    p.Add({.Alias = L("pQuantidadeCheques"), .Caption = L("Quantidade Cheques "), .Position = pos++, .Enabled = false});
    p.Add({.Alias = L("pStatusCadastro"), .Caption = L("Situação"), .Position = pos++, .Enabled = false});

    // Adds one column to the cheque table. A null label makes it an internal column that is
    // hidden; decimals get 18 digits with 2 places. The order of the calls below matters, because
    // Recarregar appends its rows by position: a column added or moved here needs the same change
    // in its AppendRow.
    const auto campo = [this](const char *nome, TnFieldType tipo, const char *rotulo, int tamanho = 0) {
        TnField *f = FCdsCheque.AddField(L(nome), tipo, tamanho, tipo == TnFieldType::Decimal ? 18 : 0,
                                         tipo == TnFieldType::Decimal ? 2 : 0);
        if (rotulo)
            f->SetDisplayLabel(L(rotulo));
        else
            f->SetVisible(false);
    };
    // The row's key. A positive value is the HashCode of a cheque held by the account line; a
    // negative one is a stored cheque not taken yet, with its code negated, so cheque 45 appears
    // as -45.
    campo("HASHCODE", TnFieldType::Integer, nullptr);
    campo("SELECIONAR", TnFieldType::Integer, nullptr);
    campo("CODIGOCHEQUE", TnFieldType::Integer, "Código");
    campo("NUMEROCHEQUE", TnFieldType::String, "Número", 20);
    campo("CODIGOCLIENTE", TnFieldType::Integer, "Cliente/Fornecedor");
    campo("CODIGOBANCO", TnFieldType::Integer, "Banco");
    campo("CODIGOAGENCIABANC", TnFieldType::Integer, "Agência");
    campo("NRCONTABANC", TnFieldType::String, "Nº Conta", 20);
    campo("DGCONTABANC", TnFieldType::String, "Dig.", 10);
    campo("DATAEMISSAO", TnFieldType::Date, "Emissão");
    campo("DATAPREVISAO", TnFieldType::Date, "Previsão");
    campo("NOMINAL", TnFieldType::String, "Nominal", 100);
    campo("VALOR", TnFieldType::Decimal, "Valor");
    campo("STATUSCHEQUE", TnFieldType::String, "Status", 20);
    campo("MARCADO", TnFieldType::String, "Selecionado", 3);
    FCdsCheque.CreateDataSet();
    // Choosing a row and pressing space both end in AlternarSelecao. OnLinhaAtual and
    // OnCelulaAtual only remember the cursor, which the buttons and the cursor's return after a
    // reload then use.
    AdicionarGrade({.Nome = L("grdCheques"),
                    .Caption = L("Cheques da conta"),
                    .DataSet = &FCdsCheque,
                    .Colunas = {L("MARCADO"), L("CODIGOCHEQUE"), L("NUMEROCHEQUE"), L("CODIGOCLIENTE"),
                                L("CODIGOAGENCIABANC"), L("NRCONTABANC"), L("DATAEMISSAO"), L("DATAPREVISAO"),
                                L("NOMINAL"), L("VALOR"), L("STATUSCHEQUE")},
                    .OnEscolher = [this](int linha) { AlternarSelecao(linha); },
                    .OnTecla = nEspacoAlternaLinha([this](int linha) { AlternarSelecao(linha); }),
                    .OnLinhaAtual = [this](int linha) { FLinhaAtual = linha; },
                    .OnCelulaAtual = [this](int, const QString &campo) { FCampoAtual = campo; },
                    .CelulaAposLeitura =
                        [this] {
                            // The target row is used up by reading it: exchange leaves -1 behind,
                            // so a later reload does not move the cursor again. The column is the
                            // one the user was in, or MARCADO when none has been noted.
                            const int linha = std::exchange(FLinhaSeguinte, -1);
                            return std::pair{linha, FCampoAtual.isEmpty() ? L("MARCADO") : FCampoAtual};
                        }});
    // The buttons act on the grid's current row.
    const auto linhaAtual = [this] { return FLinhaAtual; };
    AdicionarBotao({.Nome = L("btnExcluir"),
                    .Caption = L("Excluir"),
                    .Hint = L("Exclui o cheque selecionado"),
                    .Atalho = L("Ctrl+Del"),
                    .OnClick = [this, linhaAtual] { Excluir(linhaAtual()); }});
    AdicionarBotao({.Nome = L("btnEditar"),
                    .Caption = L("Editar"),
                    .Hint = L("Edita o cheque selecionado"),
                    .Atalho = L("F2"),
                    .OnClick = [this, linhaAtual] { Editar(linhaAtual()); }});
    AdicionarBotao({.Nome = L("btnCancelar"),
                    .Caption = L("Cancelar"),
                    .Hint = L("Cancela a edição do cheque"),
                    .Atalho = L("Shift+Esc"),
                    .OnClick = [this] { CancelarEdicao(); }});
}

// Looks the line up in the model on every use instead of keeping a pointer, since the line may be
// replaced or removed while the dialog holds only its hash. A line that is gone raises an error,
// so callers may use the reference without a test.
TConta &TnFprDPTransacaoCheque::Conta() const
{
    TConta *c = FTransacao->GetConta(FTipoChamada, FHashConta);
    if (!c)
        throw EnException(L("A conta dos cheques não está mais na transação."));
    return *c;
}

// Ties the dialog to the shared transaction and its current account line before the fields are
// configured. The order counts: the line's hash must be known before anything calls Conta(), and
// the mode must be chosen before AplicarConfiguracao and SetStatusCad read it.
void TnFprDPTransacaoCheque::AntesConfigurar(QObject *form)
{
    TnDMPowerParamGrid::AntesConfigurar(form);
    FTransacao = TTransacao::Compartilhar();
    FTipoChamada = Param(L("pTipoChamada")).GetAsIntegerDef(1);
    FTipoMovimento = Param(L("pTipoMovimento")).GetAsIntegerDef(1);
    TTransacao &t = *FTransacao;
    TConta *linha = t.GetContaCurrent(FTipoChamada);
    // Without a current line there is nothing to attach cheques to, so the opening stops here,
    // before any state depends on it.
    if (!linha)
        throw EnException(L("Selecione a conta dos cheques."));
    FHashConta = linha->HashCode;
    const int modalidade = linha->ModalidadeConta;
    const bool cheque = modalidade == 2 || modalidade == 3;
    FListarGravados = false;
    // Purpose 1, or purpose 3 on side 2 with movement type 1, enters new cheques: the line's own
    // with modality 4, a third party's with any other. In the remaining cases modality 2 or 3
    // selects existing cheques and the rest enters own ones. For example, purpose 2 with modality
    // 3 selects, while purpose 2 with modality 4 enters an own cheque with status scEmitido.
    if (t.FinalidadeAcerto == 1 || (t.FinalidadeAcerto == 3 && FTipoChamada == 2 && FTipoMovimento == 1)) {
        FTipoProcesso = modalidade == 4 ? poCadChequeProprio : poCadChequeTerceiro;
        FStatusCheque = modalidade == 4 ? scEmitido : scRecebido;
    } else if (cheque) {
        FTipoProcesso = poSelecionarCheque;
        FStatusCheque = scRepassado;
        // Stored cheques are offered only while the transaction is new (code 0). For one already
        // stored the grid shows just the cheques its line holds.
        FListarGravados = t.CodigoTransacao == 0;
    } else {
        FTipoProcesso = poCadChequeProprio;
        FStatusCheque = scEmitido;
    }
    AplicarConfiguracao();
    FDataInicial = FDataFinal = QDate();
    SetStatusCad(stInserindo);
    Recarregar();
}

// Turns FTipoProcesso into visible and required fields. Third-party cheques ask for client, agency
// and account number; own cheques ask for holder and registered bank account; selection shows only
// the two filter dates. It must run again whenever the mode changes, as Executar, Editar and
// LimparEntrada decide by what is visible.
void TnFprDPTransacaoCheque::AplicarConfiguracao()
{
    const bool terceiro = FTipoProcesso == poCadChequeTerceiro;
    const bool proprio = FTipoProcesso == poCadChequeProprio;
    const bool cadastro = terceiro || proprio;
    // Mind the order: the lambda takes visible first and required second, while the record is
    // filled with required before visible.
    const auto cfg = [](bool visivel, bool requerido) { return TRecFieldType{true, requerido, visivel}; };
    FCodigoCliente = cfg(terceiro, terceiro);
    FCmpCodigoBanco = cfg(false, false);
    FCmpCodigoAgenciaBanc = FCmpNumeroConta = cfg(terceiro, terceiro);
    FCmpDigConta = cfg(terceiro, false);
    FCmpCodigoConta = cfg(proprio, proprio);
    FCmpCodigoPessoaFin = cfg(proprio, proprio);
    FCmpNumeroCheque = FCmpValor = FCmpDataEmissao = FCmpDataPrevisao = cfg(cadastro, cadastro);
    FCmpNominal = cfg(cadastro, false);
    FCmpDataInicial = FCmpDataFinal = cfg(!cadastro, false);
    const std::pair<const char *, TRecFieldType *> campos[] = {{"pCodigoCliente", &FCodigoCliente},
                                                               {"pCodigoBanco", &FCmpCodigoBanco},
                                                               {"pCodigoAgenciaBanc", &FCmpCodigoAgenciaBanc},
                                                               {"pNumeroConta", &FCmpNumeroConta},
                                                               {"pDigConta", &FCmpDigConta},
                                                               {"pCodigoConta", &FCmpCodigoConta},
                                                               {"pCodigoPessoaFin", &FCmpCodigoPessoaFin},
                                                               {"pNumeroChequeFpr", &FCmpNumeroCheque},
                                                               {"pValor", &FCmpValor},
                                                               {"pDataEmissao", &FCmpDataEmissao},
                                                               {"pDataPrevisao", &FCmpDataPrevisao},
                                                               {"pNominal", &FCmpNominal},
                                                               {"pDataInicial", &FCmpDataInicial},
                                                               {"pDataFinal", &FCmpDataFinal}};
    // Required is set along with visible for every field, so the Requerid given when a parameter
    // was created does not outlive this loop. That keeps a hidden field of another mode from being
    // demanded.
    for (const auto &[alias, tipo] : campos) {
        EdVisibleField(L(alias), tipo->Visible);
        EdRequiredField(L(alias), tipo->Required);
    }
    for (const char *botao : {"btnExcluir", "btnEditar", "btnCancelar"})
        SetBotaoVisivel(L(botao), cadastro);
}

// Fills the first entry once the controls exist. Clearing comes first, as it would otherwise wipe
// the value that SugerirValor proposes.
void TnFprDPTransacaoCheque::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    LimparEntrada();
    PreencherContaBancaria();
    const TConta &c = Conta();
    // The client of the line's first cheque is proposed for the next one, since several cheques on
    // a line often share it; a field that is disabled keeps the client it was given.
    if (FCodigoCliente.Visible && !c.Cheques.empty() && c.Cheques.front().CodigoCliente > 0 &&
        EdFindFieldControl(L("pCodigoCliente"))->Enabled())
        Param(L("pCodigoCliente")).SetAsInteger(c.Cheques.front().CodigoCliente);
    SugerirValor();
    SetStatusCad(stInserindo);
    AtualizarTotais();
}

// Only visible fields are emptied, so parameters that belong to another mode keep their content.
void TnFprDPTransacaoCheque::LimparEntrada()
{
    // Client, bank account and the two cheque dates stay for the next cheque.
    for (const char *alias : {"pCodigoBanco", "pCodigoAgenciaBanc", "pNumeroConta", "pDigConta", "pNumeroChequeFpr",
                              "pValor", "pNominal", "pDataInicial", "pDataFinal"})
        if (EdFindFieldControl(L(alias))->Visible())
            Param(L(alias)).Clear();
}

// For own cheques, takes holder and bank account from the line's financial account. The two
// columns come back as one list in the order asked for: person at 0, bank account at 1.
void TnFprDPTransacaoCheque::PreencherContaBancaria()
{
    if (!FCmpCodigoConta.Visible)
        return;
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("CODIGOPESSOACONTA, CODIGOCONTABANC"),
                                                      L("CODIGOCONTA = ?"), {Conta().CodigoConta});
    if (!nValor::IsNull(v)) {
        const QVariantList l = v.toList();
        Param(L("pCodigoPessoaFin")).SetValue(nValor::AsString(l.value(0)));
        Param(L("pCodigoConta")).SetValue(nValor::AsString(l.value(1)));
    }
    // Both fields are locked whether or not the lookup found values, so an own cheque cannot be
    // entered on a bank account other than the one of its line.
    EdEnabledField(L("pCodigoPessoaFin"), false);
    EdEnabledField(L("pCodigoConta"), false);
}

// Proposes payee and value for a cheque on side 2, the destination. With an origin of 100,00 and
// destination cheques of 30,00 and 20,00 it proposes 50,00. In selection there is no value to
// type, so nothing is done.
void TnFprDPTransacaoCheque::SugerirValor()
{
    if (FTipoChamada != 2 || FTipoProcesso == poSelecionarCheque)
        return;
    TTransacao &t = *FTransacao;
    // The payee is proposed only for purpose 2 with a single origin line, because with several
    // titles there is no one name to take. It is cut to 100 characters, the limit of pNominal.
    if (t.FinalidadeAcerto == 2 && t.Origem.size() == 1 && !t.Origem.front()->Titulo.FNomePessoa.trimmed().isEmpty())
        Param(L("pNominal")).SetAsString(t.Origem.front()->Titulo.FNomePessoa.left(100));
    // The totals are computed again first, since TotalOrigem may be behind the lines. Its absolute
    // value is used, so the sign of the origin does not turn the remainder negative.
    t.RecalcularTotais();
    const int host = nHostModule();
    Decimal restante = t.TotalOrigem.Abs();
    for (const auto &d : t.Destino) {
        if (d->Cheques.empty()) {
            // A destination line without cheques reduces the remainder only under hosts 7 and 51.
            // There, 100,00 with a plain line of 40,00 leaves 60,00; under the other hosts it
            // still leaves 100,00.
            if (host == 7 || host == 51)
                restante = Nutil::RoundValor(restante - d->ValorConta, 2);
            continue;
        }
        // The cheque being edited is left out, as its value is about to be replaced. Rounding to 2
        // places at each step keeps the remainder in whole cents.
        for (const TnCheque &ch : d->Cheques)
            if (ch.HashCode != FHashCode)
                restante = Nutil::RoundValor(restante - ch.Valor, 2);
    }
    // Nothing is proposed when the origin is already covered, which leaves the field as it was.
    // The point becomes a comma because the parameter is written as the user would type it: 50.00
    // goes in as 50,00.
    if (restante > Decimal())
        Param(L("pValor")).SetAsString(restante.ToString(2).replace(u'.', u','));
}

// Keeps the state and its label together, so FStatusCad should be changed only through here. In
// selection the label is the same for every state.
void TnFprDPTransacaoCheque::SetStatusCad(TnStatusCad status)
{
    FStatusCad = status;
    const QString texto = FTipoProcesso == poSelecionarCheque ? L("Selecionando ")
                          : status == stExcluindo             ? L("Excluindo ")
                          : status == stEditando              ? L("Editando ")
                                                              : L("Inserindo ");
    Param(L("pStatusCadastro")).SetAsString(texto);
}

// Counts and sums the line's cheques from the model, not from the grid, so the date filter does
// not alter the totals. Cheques with StatusRegistro 2 and the one being edited are skipped: with
// cheques of 30,00 and 20,00, editing the second shows 1 cheque and 30,00.
void TnFprDPTransacaoCheque::AtualizarTotais()
{
    FCountCheque = 0;
    FTotalCheque = Decimal();
    for (const TnCheque &ch : Conta().Cheques)
        if (ch.StatusRegistro != 2 && ch.HashCode != FHashCode) {
            ++FCountCheque;
            FTotalCheque = Nutil::RoundValor(FTotalCheque + ch.Valor, 2);
        }
    Param(L("pTotalCheques")).SetAsString(nFormatarNumero(FTotalCheque));
    Param(L("pQuantidadeCheques")).SetAsInteger(FCountCheque);
}

// Rebuilds the grid from the model and, for a new selection, from the database. Row numbers held
// from before are worthless afterwards; a cheque is found again by its HASHCODE.
void TnFprDPTransacaoCheque::Recarregar()
{
    const TConta &c = Conta();
    FCdsCheque.EmptyDataSet();
    // Both limits are inclusive and an unset one is open. A cheque without issue date passes only
    // while neither limit is set.
    const auto dentroDoFiltro = [this](const QDate &emissao) {
        return (!FDataInicial.isValid() || (emissao.isValid() && emissao >= FDataInicial)) &&
               (!FDataFinal.isValid() || (emissao.isValid() && emissao <= FDataFinal));
    };
    // The one place where rows are made. Codes of 0 and invalid dates become empty cells, and a
    // row outside the filter is dropped, even one that is ticked; it still belongs to the account
    // line.
    const auto linha = [&](int hash, bool marcado, int codigo, const QString &numero, int cliente, int banco,
                           int agencia, const QString &nrConta, const QString &dg, const QDate &emissao,
                           const QDate &previsao, const QString &nominal, const Decimal &valor, int status) {
        if (!dentroDoFiltro(emissao))
            return;
        FCdsCheque.AppendRow({hash, marcado ? 1 : 0, codigo > 0 ? QVariant(codigo) : QVariant(), numero,
                              cliente > 0 ? QVariant(cliente) : QVariant(), banco > 0 ? QVariant(banco) : QVariant(),
                              agencia > 0 ? QVariant(agencia) : QVariant(), nrConta, dg,
                              emissao.isValid() ? QVariant(emissao) : QVariant(),
                              previsao.isValid() ? QVariant(previsao) : QVariant(), nominal, QVariant::fromValue(valor),
                              nFprDescricaoStatusCheque(status), marcado ? L("Sim") : QString()});
    };
    QList<int> listados;
    if (FListarGravados) {
        // The office's stored cheques that can be passed on: received, and for a movement also returned.
        auto ds = Nutildb::AbrirSQL(
            L("select CODIGOCHEQUE, NUMEROCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, "
              "DATAEMISSAO, DATAPREVISAO, NOMINAL, VALOR, STATUSCHEQUE from FPRCHEQUE where CODIGOESCRIT = ? and "
              "CODIGOCHEQUE > 0 and (STATUSCHEQUE = 1 or (STATUSCHEQUE = 3 and ? = 3)) order by CODIGOCHEQUE"),
            {FTransacao->CodigoEscrit, FTransacao->FinalidadeAcerto});
        // A null date becomes an invalid QDate, which the filter and the row builder both
        // understand as no date.
        const auto data = [&](const char *campo) {
            const QVariant v = ds->FieldByName(L(campo))->Value();
            return nValor::IsNull(v) ? QDate() : nValor::AsDate(v, L(campo));
        };
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int codigo = ds->FieldByName(L("CODIGOCHEQUE"))->AsInteger();
            const TnCheque *daLinha = nullptr;
            for (const TnCheque &ch : c.Cheques)
                if (ch.CodigoCheque == codigo && ch.StatusRegistro != 2)
                    daLinha = &ch;
            // A cheque the line passes on keeps its place among the stored ones: ticking it moves no row.
            if (daLinha) {
                // For a cheque already taken the row shows the line's copy and its positive hash,
                // so the next toggle finds it in the line and removes it.
                linha(daLinha->HashCode, true, codigo, daLinha->NumeroCheque, daLinha->CodigoCliente,
                      daLinha->CodigoBanco, daLinha->CodigoAgenciaBanc, daLinha->NrContaBanc, daLinha->DgContaBanc,
                      daLinha->DataEmissao, daLinha->DataPrevisao, daLinha->Nominal, daLinha->Valor,
                      daLinha->StatusCheque);
                // Noted even when the filter has just dropped the row, so that the loop over the
                // line's cheques does not offer the same code a second time.
                listados << codigo;
                continue;
            }
            const QVariant valor = ds->FieldByName(L("VALOR"))->Value();
            // The negated code marks a cheque not taken yet, and the query's CODIGOCHEQUE > 0
            // ensures that it is truly below zero. The client is passed as 0, since the query does
            // not read one, and shows as an empty cell.
            linha(-codigo, false, codigo, ds->FieldByName(L("NUMEROCHEQUE"))->AsString(), 0,
                  ds->FieldByName(L("CODIGOBANCO"))->AsInteger(), ds->FieldByName(L("CODIGOAGENCIABANC"))->AsInteger(),
                  ds->FieldByName(L("NRCONTABANC"))->AsString(), ds->FieldByName(L("DGCONTABANC"))->AsString(),
                  data("DATAEMISSAO"), data("DATAPREVISAO"), ds->FieldByName(L("NOMINAL"))->AsString(),
                  nValor::IsNull(valor) ? Decimal() : nValor::AsDecimal(valor, L("VALOR")),
                  ds->FieldByName(L("STATUSCHEQUE"))->AsInteger());
            listados << codigo;
        }
    }
    // Adds what the stored list did not bring: cheques just entered, which have code 0, and stored
    // ones the query was not run for or did not return.
    for (const TnCheque &ch : c.Cheques)
        if (ch.StatusRegistro != 2 && !(ch.CodigoCheque > 0 && listados.contains(ch.CodigoCheque)))
            linha(ch.HashCode, true, ch.CodigoCheque, ch.NumeroCheque, ch.CodigoCliente, ch.CodigoBanco,
                  ch.CodigoAgenciaBanc, ch.NrContaBanc, ch.DgContaBanc, ch.DataEmissao, ch.DataPrevisao, ch.Nominal,
                  ch.Valor, ch.StatusCheque);
    AtualizarTotais();
    NotificarGrades();
}

// The base checks come first, so a missing required field is reported before the value is judged.
// The value must be above zero, except in selection, where that field is hidden.
void TnFprDPTransacaoCheque::ValidarDado()
{
    if (FTipoProcesso == poSelecionarCheque) {
        TnDMPowerParamGrid::ValidarDado();
        return;
    }
    TnDMPowerParamGrid::ValidarDado();
    if (Param(L("pValor")).GetAsDecimal() <= Decimal())
        throw EnField(L("pValor"), TFprMensagens::ZeroNegativo());
}

// In selection, running only applies the date filter. Otherwise it writes the typed cheque to the
// account line, as a new one or over the one being edited, and nothing goes to the database from
// here.
void TnFprDPTransacaoCheque::Executar()
{
    TnDMPowerParamGrid::Executar();
    if (FTipoProcesso == poSelecionarCheque) {
        FDataInicial = Param(L("pDataInicial")).GetAsDate();
        FDataFinal = Param(L("pDataFinal")).GetAsDate();
        Recarregar();
        return;
    }
    TConta &c = Conta();
    // The three existence checks throw before the cheque is touched, so a refused entry leaves the
    // line as it was. Each applies only when its field is visible in the current mode.
    if (FCmpCodigoConta.Visible &&
        !nDMSQLDataSet::PegarTemRegistro(
            L("PESSOACONTABANC"), L("CODIGOPESSOAFIN = ? and CODIGOCONTABANC = ?"),
            {Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0), Param(L("pCodigoConta")).GetAsIntegerDef(0)}))
        throw EnField(L("pCodigoConta"), TFprMensagens::ContaBancNaoLocalizada());
    if (FCodigoCliente.Visible && !nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"),
                                                                   {Param(L("pCodigoCliente")).GetAsIntegerDef(0)}))
        throw EnField(L("pCodigoCliente"), TFprMensagens::ClienteFornecedorNaoLocalizada());
    QVariant bancoAgencia;
    if (FCmpCodigoAgenciaBanc.Visible) {
        bancoAgencia = nDMSQLDataSet::PegarValorCampo(L("AGENCIA"), L("CODIGOBANCO"), L("CODIGOAGENCIABANC = ?"),
                                                      {Param(L("pCodigoAgenciaBanc")).GetAsIntegerDef(0)});
        if (nValor::IsNull(bancoAgencia))
            throw EnField(L("pCodigoAgenciaBanc"), TFprMensagens::AgenciaNaoLocalizada());
    }
    const bool editando = FStatusCad == stEditando;
    TnCheque novo;
    // In an edit the pointer leads into the account line, so each assignment below changes the
    // cheque in place. A new cheque is built in a local and joins the line only at AddCheque.
    TnCheque *ch = editando ? c.GetCheque(FHashCode) : &novo;
    if (!ch)
        throw EnException(L("O cheque em edição não está mais na conta."));
    if (editando) {
        // Set again from Inserido on each edit: 1 when it is set, 0 when not, the same 0 a newly
        // entered cheque gets.
        ch->StatusRegistro = ch->Inserido ? 1 : 0;
    } else {
        ch->CodigoEscrit = FTransacao->CodigoEscrit;
        ch->CodigoCheque = 0;
        ch->Inserido = false;
        ch->StatusRegistro = 0;
        ch->StatusCheque = ch->StatusAtual = FStatusCheque;
    }
    ch->CodigoTransacao = FTransacao->CodigoTransacao;
    // A third party's cheque carries the typed account data and no registered account, hence
    // CodigoContaBanc 0. The bank is the one found with the agency above, already known not to be
    // null.
    if (!FCmpCodigoConta.Visible) {
        ch->CodigoCliente = Param(L("pCodigoCliente")).GetAsIntegerDef(0);
        ch->CodigoBanco = nValor::AsInteger(bancoAgencia, L("CODIGOBANCO"));
        ch->CodigoAgenciaBanc = Param(L("pCodigoAgenciaBanc")).GetAsIntegerDef(0);
        ch->CodigoContaBanc = 0;
        ch->NrContaBanc = Param(L("pNumeroConta")).GetAsString().trimmed();
        ch->DgContaBanc = Param(L("pDigConta")).GetAsString().trimmed();
    } else {
        const int titular = Param(L("pCodigoPessoaFin")).GetAsIntegerDef(0);
        const int contaBanc = Param(L("pCodigoConta")).GetAsIntegerDef(0);
        // An own cheque copies agency, number and digit from the registered account. The left join
        // still returns the account when its agency has no match; bank is then null and stored as
        // 0.
        const QVariant v = nDMSQLDataSet::PegarValorCampo(
            L("PESSOACONTABANC P left join AGENCIA A on A.CODIGOAGENCIABANC = P.CODIGOAGENCIABANC"),
            L("A.CODIGOBANCO, P.CODIGOAGENCIABANC, P.NRCONTABANC, P.DGCONTABANC"),
            L("P.CODIGOPESSOAFIN = ? and P.CODIGOCONTABANC = ?"), {titular, contaBanc});
        const QVariantList l = v.toList();
        ch->CodigoCliente = titular;
        ch->CodigoContaBanc = contaBanc;
        ch->CodigoBanco = nValor::IsNull(l.value(0)) ? 0 : nValor::AsInteger(l.value(0), L("CODIGOBANCO"));
        ch->CodigoAgenciaBanc = nValor::IsNull(l.value(1)) ? 0 : nValor::AsInteger(l.value(1), L("AGENCIA"));
        ch->NrContaBanc = nValor::AsString(l.value(2)).trimmed();
        ch->DgContaBanc = nValor::AsString(l.value(3)).trimmed();
    }
    // The numeric form of the account number, 0 when the text is not wholly a number: 12345 gives
    // 12345, while 12345-6 or an empty text gives 0. NrContaBanc keeps the text itself.
    bool numerico = false;
    ch->NumeroConta = ch->NrContaBanc.toLongLong(&numerico);
    if (!numerico)
        ch->NumeroConta = 0;
    ch->NumeroCheque = Param(L("pNumeroChequeFpr")).GetAsString().trimmed();
    ch->DataEmissao = Param(L("pDataEmissao")).GetAsDate();
    ch->Valor = Param(L("pValor")).GetAsDecimal();
    ch->Situacao = 0;
    if (!Param(L("pDataPrevisao")).IsEmpty())
        ch->DataPrevisao = Param(L("pDataPrevisao")).GetAsDate();
    if (!Param(L("pNominal")).IsEmpty())
        ch->Nominal = Param(L("pNominal")).GetAsString().trimmed();
    // Modality 2 or 3 gives type 2, any other gives type 1. VerificarMovimentoPosterior relies on
    // this, as it looks only at type 2.
    ch->TipoCheque = c.ModalidadeConta == 2 || c.ModalidadeConta == 3 ? 2 : 1;
    ch->CodigoConta = c.CodigoConta;
    ch->Historico = ch->HistoricoPadrao();
    if (editando) {
        // An edited cheque is already in the line and does not pass through AddCheque, so the
        // line's own mode and expected date are brought up to date here.
        c.ModoLcto = 2;
        c.ChequePrevisao = ch->DataPrevisao;
    } else {
        c.AddCheque(novo);
    }
    FTransacao->TemAlteracao = true;
    // Also the normal end of a save: it leaves the edit state, empties the entry, reloads the grid
    // and proposes the value for the next cheque.
    CancelarEdicao();
}

// Turns a grid row into its key, positive or negative as explained at the HASHCODE column. No row,
// or a row without key, raises an error, so callers get a usable value.
int TnFprDPTransacaoCheque::HashDaLinha(int linha) const
{
    const QVariant h = FCdsCheque.ValueAt(linha, FCdsCheque.FieldIndex(L("HASHCODE")));
    if (linha < 0 || nValor::IsNull(h))
        throw EnException(L("Selecione um cheque."));
    return nValor::AsInteger(h, L("HASHCODE"));
}

// Reads a stored cheque and ties it to the open transaction. When it cannot be read this throws,
// so a caller that adds the cheque afterwards never adds a half-filled one.
void TnFprDPTransacaoCheque::PreencherDoBanco(TnCheque &ch, int codigoCheque) const
{
    if (!nFprLerCheque(ch, FTransacao->CodigoEscrit, codigoCheque))
        throw EnException(TFprMensagens::ChequeNaoLocalizado(codigoCheque));
    ch.CodigoTransacao = FTransacao->CodigoTransacao;
}

// Takes a stored cheque into the line or removes one from it, decided by the sign of the row's
// key. It also serves the entry modes, where the rows are the line's own cheques and a toggle
// therefore removes.
void TnFprDPTransacaoCheque::AlternarSelecao(int linha)
{
    TConta &c = Conta();
    const int hash = HashDaLinha(linha);
    if (TnCheque *ch = hash > 0 ? c.GetCheque(hash) : nullptr) {
        // The cheque being edited is about to leave the line, so the edit ends first; otherwise
        // the next save would still aim at its hash.
        if (FStatusCad == stEditando && FHashCode == hash) {
            FHashCode = 0;
            SetStatusCad(stInserindo);
        }
        if (!ch->Inserido)
            FTransacao->ValidarCheque(*ch, false);
        c.DelCheque(hash);
    } else if (hash < 0) {
        TnCheque novo;
        // The minus restores the code, so key -45 reads cheque 45. Status and client are then
        // replaced: the status becomes the one of this mode and the client the person of the
        // transaction.
        PreencherDoBanco(novo, -hash);
        novo.StatusCheque = FStatusCheque;
        novo.CodigoCliente = FTransacao->CodigoPessoaFin;
        novo.Historico = novo.HistoricoPadrao();
        c.AddCheque(novo);
        // Ticked: on to the next cheque.
        if (linha + 1 < FCdsCheque.RecordCount())
            FLinhaSeguinte = linha + 1;
    }
    FTransacao->TemAlteracao = true;
    // The reload comes last: it redraws the ticks from the line, and the grid's read afterwards
    // picks up the row just set in FLinhaSeguinte.
    Recarregar();
}

// Stops a change to a type 2 cheque with Inserido set when other transactions are found to have
// moved it later; the message lists their codes joined by semicolons. Cheques without Inserido and
// type 1 cheques pass without a query.
void TnFprDPTransacaoCheque::VerificarMovimentoPosterior(const TnCheque &ch) const
{
    if (!ch.Inserido || ch.TipoCheque != 2)
        return;
    const QStringList codigos = nFprTransacoesPosterioresCheque(FTransacao->CodigoEscrit, ch.CodigoCheque,
                                                                FTransacao->DataTransacao, FTransacao->CodigoTransacao);
    if (!codigos.isEmpty())
        throw EnException(TFprMensagens::ChequeMovimentadoPosteriormente(codigos.join(u';')));
}

// Loads a cheque of the line into the entry fields; the line itself changes only when Executar
// runs. In selection there is nothing to type, so the call does nothing.
void TnFprDPTransacaoCheque::Editar(int linha)
{
    if (FTipoProcesso == poSelecionarCheque)
        return;
    TConta &c = Conta();
    TnCheque *ch = c.GetCheque(HashDaLinha(linha));
    if (!ch)
        throw EnException(L("Selecione um cheque da conta."));
    VerificarMovimentoPosterior(*ch);
    // For an own cheque only the bank account is loaded, as the holder is already in its locked
    // field. The other fields of this branch are hidden in that mode.
    if (FCmpCodigoConta.Visible) {
        Param(L("pCodigoConta")).SetAsInteger(ch->CodigoContaBanc);
    } else {
        Param(L("pCodigoAgenciaBanc")).SetAsInteger(ch->CodigoAgenciaBanc);
        Param(L("pCodigoCliente")).SetAsInteger(ch->CodigoCliente);
        Param(L("pNumeroConta")).SetAsString(ch->NrContaBanc);
        Param(L("pDigConta")).SetAsString(ch->DgContaBanc);
    }
    Param(L("pNumeroChequeFpr")).SetAsString(ch->NumeroCheque);
    Param(L("pDataEmissao")).SetAsDate(ch->DataEmissao);
    Param(L("pValor")).SetAsString(ch->Valor.ToString(2).replace(u'.', u','));
    if (ch->DataPrevisao.isValid())
        Param(L("pDataPrevisao")).SetAsDate(ch->DataPrevisao);
    if (!ch->Nominal.isEmpty())
        Param(L("pNominal")).SetAsString(ch->Nominal);
    // Must be set before AtualizarTotais, which leaves this cheque out of the count, and it is the
    // hash Executar uses to find the cheque again.
    FHashCode = ch->HashCode;
    SetStatusCad(stEditando);
    AtualizarTotais();
}

// Removes a cheque from the line after the check for later movements and a confirmation. The check
// comes first, so the user is not asked about a cheque that cannot be removed.
void TnFprDPTransacaoCheque::Excluir(int linha)
{
    if (FTipoProcesso == poSelecionarCheque)
        return;
    TConta &c = Conta();
    const int hash = HashDaLinha(linha);
    TnCheque *ch = c.GetCheque(hash);
    if (!ch)
        throw EnException(L("Selecione um cheque da conta."));
    VerificarMovimentoPosterior(*ch);
    SetStatusCad(stExcluindo);
    // The dialog answers with the index of the button, so 0 is the first one, Sim. Reordering the
    // captions would turn the answer around.
    if (Ndialogs::nMessageDlg(L("Deseja excluir o registro atual?"), mtWarning, {L("Sim"), L("Não")}) == 0) {
        c.DelCheque(hash);
        FTransacao->TemAlteracao = true;
    }
    // Runs for both answers, since the state has to leave stExcluindo; whatever was typed into the
    // entry is cleared even when the cheque stays.
    CancelarEdicao();
}

// Returns the entry to a new cheque. The hash is cleared first, because the totals and the
// proposed value skip the cheque it names. The value is proposed last, after LimparEntrada has
// emptied the field and the grid has been reloaded.
void TnFprDPTransacaoCheque::CancelarEdicao()
{
    FHashCode = 0;
    SetStatusCad(stInserindo);
    LimparEntrada();
    PreencherContaBancaria();
    Recarregar();
    SugerirValor();
}

// A short form of AbrirCheques: the five arguments go through unchanged and the last two get 0 and
// an empty text.
void AbrirChequesConta(int tipoChamada, int tipoMovimento, int codigoPessoa, const QDate &dataInicial,
                       const QDate &dataFinal)
{
    AbrirCheques(tipoChamada, tipoMovimento, codigoPessoa, dataInicial, dataFinal, 0, QString());
}

KALVO_REGISTER_CLASS(TnFprDPTransacaoCheque);
