// The financial transaction model: lines, totals, validation and the writing of a transaction's tables.
#include "framework/finance/Transacao.h"
#include "framework/finance/TitulosPagar.h"

#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/Classificacao.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/GerenciadorTitulosRecebFat.h"
#include "framework/finance/ListaCds.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace
{

std::shared_ptr<TTransacao> &Instancia()
{
    static std::shared_ptr<TTransacao> instancia;
    return instancia;
}

QVariant Dec(const Decimal &d)
{
    return QVariant::fromValue(d);
}

// The largest amount a money column keeps exactly on every database the program opens (the connection checks it
// at start): SQLite holds 15 significant digits, so a balance past it would be stored rounded.
const Decimal &MaiorValorExato()
{
    static const Decimal maior = Decimal::Parse(QStringLiteral("9999999999999.99"));
    return maior;
}

QVariant IntOuNulo(int v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

// The start of the office's cash control (null when the office has no financial configuration).
QDate InicioControleCaixa(int escrit)
{
    const QVariant v = TListaCds::ExisteObjeto()
                           ? TListaCds::GetInstance().CfgFinanceiro(escrit, L("DATAINICIOUTILFPR"))
                           : nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), L("DATAINICIOUTILFPR"),
                                                            L("CODIGOESCRIT = ?"), {escrit});
    return nValor::IsNull(v) ? QDate() : nValor::AsDate(v, L("DATAINICIOUTILFPR"));
}

} // namespace

Decimal TConta::ValorReais() const
{
    return Nutil::RoundValor(ValorLancado() * Cotacao, 2);
}

QStringList TListaBaixar::Valores() const
{
    QStringList v;
    for (const auto &[alias, valor] :
         {std::pair{"pValorConta", &Valor}, std::pair{"pJuroConta", &Juro}, std::pair{"pMultaConta", &Multa},
          std::pair{"pDescontoConta", &Desconto}, std::pair{"pHistorico", &Historico}})
        if (!valor->trimmed().isEmpty())
            v << L(alias) + u'=' + valor->trimmed();
    return v;
}

QList<TListaBaixar> nFprLerListaTitulosBaixar(const QString &texto)
{
    // Items end with "|"; the comma that separates them follows one. A list whose items do not close their
    // parts ("1|7|2,1|7|3") is split at every comma, as it always was.
    static const QRegularExpression separador(L("(?<=\\|)\\s*,"));
    QStringList itens = texto.split(separador, Qt::SkipEmptyParts);
    for (const QString &item : std::as_const(itens))
        if (item.section(u'|', 2, 2).contains(u','))
            itens = texto.split(u',', Qt::SkipEmptyParts);
    QList<TListaBaixar> lista;
    for (const QString &item : std::as_const(itens)) {
        const QStringList partes = item.trimmed().split(u'|');
        if (partes.size() < 3)
            continue;
        bool ok1 = false, ok2 = false, ok3 = false;
        TListaBaixar b{partes.at(0).trimmed().toInt(&ok1), partes.at(1).trimmed().toInt(&ok2),
                       partes.at(2).trimmed().toInt(&ok3), QString()};
        // A billing receivable is named by its document instead of a title code.
        if (!ok3 && ok1 && ok2 && !partes.at(2).trimmed().isEmpty()) {
            b.Documento = partes.at(2).trimmed();
            ok3 = true;
        }
        b.Valor = partes.value(3).trimmed();
        b.Juro = partes.value(4).trimmed();
        b.Multa = partes.value(5).trimmed();
        b.Desconto = partes.value(6).trimmed();
        b.Historico = partes.value(7).trimmed();
        if (ok1 && ok2 && ok3)
            lista.append(b);
    }
    return lista;
}

TTransacao &TTransacao::GetInstance()
{
    auto &i = Instancia();
    if (!i)
        i = std::make_shared<TTransacao>();
    return *i;
}

std::shared_ptr<TTransacao> TTransacao::Compartilhar()
{
    GetInstance();
    return Instancia();
}

bool TTransacao::Liberar(std::shared_ptr<TTransacao> &modelo)
{
    const bool doProcesso = modelo && modelo == Instancia();
    modelo.reset();
    if (!doProcesso || Instancia().use_count() > 1)
        return false;
    Instancia().reset();
    return true;
}

bool TTransacao::ExisteObjeto()
{
    return Instancia() != nullptr;
}

void TTransacao::Destruir()
{
    Instancia().reset();
}

TTransacao &Transacao()
{
    return TTransacao::GetInstance();
}

TTransacao::TTransacao() = default;
TTransacao::~TTransacao() = default;

void TTransacao::Clear()
{
    // The process's transaction starting over reads the editor's lookups afresh (changes made where no module
    // tells the list are seen from the next transaction on).
    if (Instancia().get() == this && TListaCds::ExisteObjeto())
        TListaCds::GetInstance().Clear();
    CodigoEscrit = 0;
    CodigoTransacao = 0;
    DataTransacao = QDate();
    FinalidadeAcerto = 1;
    TipoAcerto = 1;
    CodigoPessoaFin = 0;
    OrigemDado = 2;
    GerarUmaTransacaoPorTitulo = false;
    Origem.clear();
    OrigemRetirada.clear();
    OrigemUnif.clear();
    HabilitarInsercaoOrigem = false;
    OrigemCalc.clear();
    Destino.clear();
    OrigemCurrent = DestinoCurrent = OrigemCalcCurrent = ContaCurrent = nullptr;
    TotalOrigem = TotalDestino = TotalDiferenca = Decimal();
    ListaMensagens.clear();
    ListaTitulosBaixar.clear();
    OperacaoSucesso = false;
    TemAlteracao = false;
    DesabilitarOrigem = false;
    RemoverCheques = false;
}

int TTransacao::TipoMovimentoOrigem() const
{
    // A payment takes money out of the destination accounts: its origin is debited.
    return FinalidadeAcerto == 2 ? 1 : -1;
}

TConta &TTransacao::NovaConta(std::vector<std::unique_ptr<TConta>> &lista, int origemCaixa, int tipoMovimento)
{
    auto conta = std::make_unique<TConta>();
    conta->HashCode = ++FProximoHash;
    conta->CodigoEscrit = CodigoEscrit;
    conta->OrigemCaixa = origemCaixa;
    conta->TipoMovimento = tipoMovimento;
    lista.push_back(std::move(conta));
    TemAlteracao = true;
    return *lista.back();
}

TConta &TTransacao::AddContaOrigem()
{
    return *(OrigemCurrent = &NovaConta(Origem, 1, TipoMovimentoOrigem()));
}

TConta &TTransacao::AddContaDestino()
{
    return *(DestinoCurrent = &NovaConta(Destino, 2, -TipoMovimentoOrigem()));
}

TConta &TTransacao::AddContaOrigemCalc()
{
    return *(OrigemCalcCurrent = &NovaConta(OrigemCalc, 3, TipoMovimentoOrigem()));
}

namespace
{
TConta *Procurar(const std::vector<std::unique_ptr<TConta>> &lista, int hashCode)
{
    for (const auto &c : lista)
        if (c->HashCode == hashCode)
            return c.get();
    return nullptr;
}
} // namespace

TConta &TTransacao::AddContaOrigemUnif()
{
    return NovaConta(OrigemUnif, 1, TipoMovimentoOrigem());
}

TConta *TTransacao::GetContaOrigemUnif(int hashCode) const
{
    return Procurar(OrigemUnif, hashCode);
}

TConta *TTransacao::ContaUnificadaDoTitulo(const QString &codigoTitulo) const
{
    for (const auto &u : OrigemUnif)
        if (u->Titulo.FCodigoTitulo == codigoTitulo)
            return u.get();
    return nullptr;
}

void TTransacao::RemoverContasTitulo(const QString &codigoTitulo, bool unificada)
{
    if (codigoTitulo.isEmpty())
        return;
    const auto doTitulo = [&](const std::unique_ptr<TConta> &c) {
        if (c->Titulo.FCodigoTitulo != codigoTitulo)
            return false;
        for (TConta **atual : {&OrigemCurrent, &DestinoCurrent, &OrigemCalcCurrent, &ContaCurrent})
            if (*atual == c.get())
                *atual = nullptr;
        return true;
    };
    std::erase_if(Origem, doTitulo);
    std::erase_if(OrigemCalc, doTitulo);
    if (unificada)
        std::erase_if(OrigemUnif, doTitulo);
    TemAlteracao = true;
    RecalcularTotais();
}

TConta *TTransacao::GetContaOrigem(int hashCode) const
{
    return Procurar(Origem, hashCode);
}

TConta *TTransacao::GetContaDestino(int hashCode) const
{
    return Procurar(Destino, hashCode);
}

TConta *TTransacao::GetContaOrigemCalc(int hashCode) const
{
    return Procurar(OrigemCalc, hashCode);
}

TConta *TTransacao::GetConta(int tipoChamada, int hashCode) const
{
    return tipoChamada == 2   ? GetContaDestino(hashCode)
           : tipoChamada == 3 ? GetContaOrigemCalc(hashCode)
                              : GetContaOrigem(hashCode);
}

TConta *TTransacao::GetContaCurrent(int tipoChamada) const
{
    return tipoChamada == 2 ? DestinoCurrent : tipoChamada == 3 ? OrigemCalcCurrent : OrigemCurrent;
}

bool TTransacao::RemoverConta(int hashCode)
{
    for (auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (auto it = lista->begin(); it != lista->end(); ++it)
            if ((*it)->HashCode == hashCode) {
                for (TConta **atual : {&OrigemCurrent, &DestinoCurrent, &OrigemCalcCurrent, &ContaCurrent})
                    if (*atual == it->get())
                        *atual = nullptr;
                const int hashOrigem = (*it)->HashOrigem;
                lista->erase(it);
                // An origin line takes its calculated lines along; a calculated line taken away gives its charge
                // back to the line it came from.
                if (lista == &Origem)
                    RemoverCalculadas(hashCode);
                else if (TConta *o = hashOrigem > 0 ? GetContaOrigem(hashOrigem) : nullptr)
                    AtualizarEncargosLancados(*o);
                TemAlteracao = true;
                RecalcularTotais();
                return true;
            }
    return false;
}

void TTransacao::ApagarCalculadas(const std::function<bool(const TConta &)> &apagar)
{
    std::erase_if(OrigemCalc, [&](const std::unique_ptr<TConta> &c) {
        if (!apagar(*c))
            return false;
        for (TConta **atual : {&OrigemCalcCurrent, &ContaCurrent})
            if (*atual == c.get())
                *atual = nullptr;
        TemAlteracao = true;
        return true;
    });
}

void TTransacao::RemoverCalculadas(int hashOrigem)
{
    ApagarCalculadas([&](const TConta &c) { return c.HashOrigem == hashOrigem; });
}

std::vector<TConta *> TTransacao::ContasCalculadas(int hashOrigem) const
{
    std::vector<TConta *> linhas;
    for (const auto &c : OrigemCalc)
        if (hashOrigem > 0 && c->HashOrigem == hashOrigem)
            linhas.push_back(c.get());
    return linhas;
}

void TTransacao::AtualizarEncargosLancados(TConta &origem) const
{
    origem.EncargosLancados = Decimal();
    for (const TConta *c : ContasCalculadas(origem.HashCode))
        switch (c->TipoCalculo) {
        case tclJuro:
            origem.EncargosLancados += origem.Juro;
            break;
        case tclMulta:
            origem.EncargosLancados += origem.Multa;
            break;
        case tclDesconto:
            origem.EncargosLancados -= origem.Desconto;
            break;
        default: // the fee is not part of the line's total
            break;
        }
}

void TTransacao::ProcessarContasAdicionaisOrigem()
{
    const bool recebimento = FinalidadeAcerto == 1;
    struct Encargo {
        int Tipo;
        const char *Conta;
        const char *Historico;
    };
    static const Encargo kRecebimento[] = {{tclJuro, "CONTAJUROSCRED", "CODIGOHISTJUROCRED"},
                                           {tclMulta, "CONTAMULTACRED", "CODIGOHISTMULTACRED"},
                                           {tclDesconto, "CONTADESCONTOCRED", "CODIGOHISTDESCONTOCRED"},
                                           {tclTarifa, "CONTATARIFACRED", "CODIGOHISTTARIFACRED"}};
    static const Encargo kPagamento[] = {{tclJuro, "CONTAJUROSDEB", "CODIGOHISTJURODEB"},
                                         {tclMulta, "CONTAMULTADEB", "CODIGOHISTMULTADEB"},
                                         {tclDesconto, "CONTADESCONTODEB", "CODIGOHISTDESCONTODEB"},
                                         {tclTarifa, "CONTATARIFADEB", "CODIGOHISTTARIFADEB"}};
    const Encargo *encargos = recebimento ? kRecebimento : kPagamento;
    // The configured account and history of each charge (none outside receipts and payments).
    int contas[5] = {}, historicos[5] = {};
    if (FinalidadeAcerto == 1 || FinalidadeAcerto == 2) {
        QStringList colunas;
        for (int i = 0; i < 4; ++i)
            colunas << L(encargos[i].Conta) << L(encargos[i].Historico);
        QVariantList l;
        if (TListaCds::ExisteObjeto()) {
            if (TListaCds::GetInstance().PegarCfgFinanceiro(CodigoEscrit))
                for (const QString &coluna : colunas)
                    l << TListaCds::GetInstance().CfgFinanceiro(CodigoEscrit, coluna);
        } else {
            const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRCFGFINANCEIRO"), colunas.join(L(", ")),
                                                              L("CODIGOESCRIT = ?"), {CodigoEscrit});
            l = nValor::IsNull(v) ? QVariantList() : v.toList();
        }
        for (int i = 0; i < 4 && l.size() == 8; ++i) {
            const QVariant conta = l.value(2 * i), historico = l.value(2 * i + 1);
            contas[encargos[i].Tipo] = nValor::IsNull(conta) ? 0 : nValor::AsInteger(conta, colunas.at(2 * i));
            historicos[encargos[i].Tipo] =
                nValor::IsNull(historico) ? 0 : nValor::AsInteger(historico, colunas.at(2 * i + 1));
        }
    }
    // A billing receipt takes its charge accounts from the office's configuration first; a change given back
    // goes to the account of the office's change service.
    int contaTroco = 0, historicoTroco = 0;
    const bool faturamento = EhRecebimentoFaturamento();
    if (faturamento) {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(
            L("CFGESCRITORIO"),
            L("CODIGOCAIXAPLANORCTOJURO, CODIGOHISTJUROSREC, CODIGOCAIXAPLANORCTOMULTA, CODIGOHISTMULTAREC, "
              "CODIGOCAIXAPLANORCTODCTO, CODIGOHISTDESCONTOREC, CODIGOCAIXAPLANORCTOTARIFA, CODIGOHISTTARIFASREC, "
              "CODIGOSERVICOESCRITTROCO, CODIGOHISTTROCOREC"),
            L("CODIGOESCRIT = ?"), {CodigoEscrit});
        const QVariantList l = nValor::IsNull(v) ? QVariantList() : v.toList();
        const auto inteiro = [&](int i) {
            return nValor::IsNull(l.value(i)) ? 0 : nValor::AsInteger(l.value(i), L("CFGESCRITORIO"));
        };
        for (int tipo = tclJuro; tipo <= tclTarifa && l.size() == 10; ++tipo) {
            if (inteiro(2 * (tipo - 1)) > 0)
                contas[tipo] = inteiro(2 * (tipo - 1));
            if (inteiro(2 * (tipo - 1) + 1) > 0)
                historicos[tipo] = inteiro(2 * (tipo - 1) + 1);
        }
        if (l.size() == 10 && inteiro(8) > 0) {
            const QVariant c = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOCAIXAPLANO"),
                                                              L("CODIGOSERVICOESCRIT = ?"), {inteiro(8)});
            contaTroco = nValor::IsNull(c) ? 0 : nValor::AsInteger(c, L("CODIGOCAIXAPLANO"));
            historicoTroco = inteiro(9);
        }
    }
    const int movimentoOrigem = TipoMovimentoOrigem();
    // The lines whose charges are posted apart: the origin lines, and a billing receipt's unified lines (their
    // spread lines carry only the value).
    std::vector<TConta *> fontes;
    for (const auto &o : Origem)
        if (o->HashUnificada == 0)
            fontes.push_back(o.get());
    for (const auto &u : OrigemUnif)
        fontes.push_back(u.get());
    for (TConta *o : fontes) {
        const bool unificada = o->HashUnificada == 0 && GetContaOrigemUnif(o->HashCode) == o;
        const Decimal valores[6] = {Decimal(),   o->Juro,   o->Multa,
                                    o->Desconto, o->Tarifa, unificada ? o->Troco : Decimal()};
        const int ultimo = unificada ? tclTroco : tclTarifa;
        for (int tipo = tclJuro; tipo <= ultimo; ++tipo) {
            TConta *calc = nullptr;
            for (TConta *c : ContasCalculadas(o->HashCode))
                if (c->TipoCalculo == tipo)
                    calc = c;
            const int conta = tipo == tclTroco ? contaTroco : contas[tipo];
            if (valores[tipo] <= Decimal() || conta <= 0) {
                if (calc)
                    ApagarCalculadas([&](const TConta &c) { return &c == calc; });
                continue;
            }
            if (!calc) {
                calc = &NovaConta(OrigemCalc, 3, movimentoOrigem);
                calc->HashOrigem = o->HashCode;
                calc->TipoCalculo = tipo;
            }
            // Interest and fine add to what the origin gives; the discount takes from it; a fee is always spent;
            // a change to give back is owed like the value.
            calc->TipoMovimento = tipo == tclDesconto ? -movimentoOrigem : tipo == tclTarifa ? 1 : movimentoOrigem;
            SetCodigoConta(*calc, conta);
            const int historico = tipo == tclTroco ? historicoTroco : historicos[tipo];
            if (historico > 0)
                calc->CodigoHistorico = historico;
            calc->Observacao =
                unificada ? nFprConverterObservacaoFat(o->Observacao, o->Titulo, calc->DescrConta) : o->Observacao;
            if (unificada)
                calc->Titulo = o->Titulo;
            const Decimal valor = calc->Cotacao > Decimal()
                                      ? Nutil::RoundValor(valores[tipo] * o->Cotacao, 2).Div(calc->Cotacao, 2)
                                      : valores[tipo];
            if (calc->ValorConta != valor)
                SetValorConta(*calc, valor);
        }
    }
    // Lines of an origin line no longer there go too.
    ApagarCalculadas([&](const TConta &c) {
        return c.HashOrigem > 0 && !GetContaOrigem(c.HashOrigem) && !GetContaOrigemUnif(c.HashOrigem);
    });
    for (const auto &o : Origem)
        AtualizarEncargosLancados(*o);
    RecalcularTotais();
}

void TTransacao::RetirarContaTitulo(int hashCode)
{
    for (auto it = Origem.begin(); it != Origem.end(); ++it)
        if ((*it)->HashCode == hashCode) {
            std::unique_ptr<TConta> conta = std::move(*it);
            Origem.erase(it);
            for (TConta **atual : {&OrigemCurrent, &ContaCurrent})
                if (*atual == conta.get())
                    *atual = nullptr;
            RemoverCalculadas(conta->HashCode);
            conta->EncargosLancados = Decimal();
            OrigemRetirada.push_back(std::move(conta));
            TemAlteracao = true;
            RecalcularTotais();
            return;
        }
}

TConta *TTransacao::ReporContaTitulo(int codigoTitulo)
{
    for (auto it = OrigemRetirada.begin(); it != OrigemRetirada.end(); ++it)
        if ((*it)->Titulo.CodigoParcela() == codigoTitulo) {
            Origem.push_back(std::move(*it));
            OrigemRetirada.erase(it);
            TemAlteracao = true;
            RecalcularTotais();
            return Origem.back().get();
        }
    return nullptr;
}

void TTransacao::SetCodigoConta(TConta &conta, int codigoConta)
{
    if (conta.CodigoConta == codigoConta)
        return;
    conta.CodigoConta = codigoConta;
    if (TListaCds::ExisteObjeto()) {
        // An open editor reads the chart it keeps.
        if (const TnContaCds *c = TListaCds::GetInstance().PegarConta(codigoConta)) {
            conta.DescrConta = c->DescrConta;
            conta.ModalidadeConta = c->ModalidadeConta;
            conta.Moeda = c->CodigoMoeda;
        }
    } else if (const QVariant v = nDMSQLDataSet::PegarValorCampo(
                   L("FPRCONTA"), L("DESCRCONTA, MODALIDADECONTA, CODIGOMOEDA"), L("CODIGOCONTA = ?"), {codigoConta});
               !nValor::IsNull(v)) {
        const QVariantList l = v.toList();
        conta.DescrConta = nValor::AsString(l.value(0));
        conta.ModalidadeConta = nValor::IsNull(l.value(1)) ? 0 : nValor::AsInteger(l.value(1), L("MODALIDADECONTA"));
        conta.Moeda = nValor::IsNull(l.value(2)) ? 0 : nValor::AsInteger(l.value(2), L("CODIGOMOEDA"));
    }
    TomarMoeda(conta);
    if (conta.Operacao == 0)
        conta.Operacao = 2;
    TemAlteracao = true;
}

void TTransacao::SetValorConta(TConta &conta, const Decimal &valor)
{
    conta.ValorConta = valor;
    if (conta.RateioAutomatico) {
        conta.CentroCusto.clear();
        ProporRateioAutomatico(conta);
    }
    if (conta.Operacao == 0)
        conta.Operacao = 2;
    TemAlteracao = true;
    RecalcularTotais();
}

void TTransacao::RecalcularTotais()
{
    TotalOrigem = TotalDestino = Decimal();
    for (const auto *lista : {&Origem, &OrigemCalc})
        for (const auto &c : *lista)
            TotalOrigem += c->ValorReais() * Decimal(c->TipoMovimento);
    for (const auto &c : Destino)
        TotalDestino += c->ValorReais() * Decimal(c->TipoMovimento);
    TotalDiferenca = TotalOrigem + TotalDestino;
}

std::optional<Decimal> TTransacao::PegarCotacao(int moeda, const QDate &data)
{
    if (moeda == 0)
        return Decimal(1);
    if (!data.isValid())
        return std::nullopt;
    if (TListaCds::ExisteObjeto())
        return TListaCds::GetInstance().PegarCotacao(moeda, data);
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRCOTACAO"), L("VALORCOTACAO"),
                                                      L("CODIGOMOEDA = ? and DATACOTACAO = ?"), {moeda, data});
    if (nValor::IsNull(v))
        return std::nullopt;
    const Decimal cotacao = nValor::AsDecimal(v, L("VALORCOTACAO"));
    if (cotacao <= Decimal())
        return std::nullopt;
    return cotacao;
}

QString TTransacao::PegarNomeMoeda(int moeda)
{
    if (TListaCds::ExisteObjeto())
        return TListaCds::GetInstance().PegarNomeMoeda(moeda);
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRMOEDA"), L("NOMEMOEDA"), L("CODIGOMOEDA = ?"), {moeda});
    return nValor::IsNull(v) ? QString::number(moeda) : nValor::AsString(v).trimmed();
}

bool TTransacao::CarregarFprCotacao(TConta &conta) const
{
    const std::optional<Decimal> cotacao = PegarCotacao(conta.Moeda, DataTransacao);
    if (!cotacao)
        return false;
    conta.Cotacao = *cotacao;
    return true;
}

// Only a currency account (modality 5) keeps its currency; any other moves reais.
void TTransacao::TomarMoeda(TConta &conta) const
{
    if (conta.ModalidadeConta != 5)
        conta.Moeda = 0;
    conta.NomeMoeda = conta.Moeda == 0 ? QString() : PegarNomeMoeda(conta.Moeda);
    if (!CarregarFprCotacao(conta) && conta.Moeda == 0)
        conta.Cotacao = Decimal(1);
}

bool TTransacao::AtualizarCotacoes()
{
    bool todas = true;
    for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (const auto &c : *lista)
            todas = CarregarFprCotacao(*c) && todas;
    RecalcularTotais();
    return todas;
}

int TTransacao::QuantidadeTituloSelecionado() const
{
    // A billing receipt's titles are its unified lines (each spread over several origin lines).
    if (EhRecebimentoFaturamento() && !OrigemUnif.empty())
        return static_cast<int>(OrigemUnif.size());
    int n = 0;
    for (const auto &c : Origem)
        if (c->Titulo.TemTitulo())
            ++n;
    return n;
}

Decimal TTransacao::SaldoTituloPagar(const TConta &conta, bool *existe) const
{
    return SaldoTitulo(conta, existe);
}

Decimal TTransacao::SaldoTitulo(const TConta &conta, bool *existe) const
{
    const bool pagar = conta.Titulo.FCodigoPagar > 0;
    const int codigo = pagar ? conta.Titulo.FCodigoPagar : conta.Titulo.FCodigoReceber;
    Decimal saldo = pagar ? nFprContaPagar::Saldo(nDMConexao(), CodigoEscrit, codigo, existe)
                          : nFprContaReceber::Saldo(nDMConexao(), CodigoEscrit, codigo, existe);
    if (CodigoTransacao > 0) {
        // What this transaction settled of the title before is its own to settle again.
        const QVariant antes = nDMSQLDataSet::PegarValorCampo(
            pagar ? L("FPRCONTAPAGARBAIXA") : L("FPRCONTARECEBERBAIXA"), nSQLValor(L("sum(VALORBAIXA)")),
            pagar ? L("CODIGOESCRIT = ? and CODIGOPAGAR = ? and CODIGOACERTO = ?")
                  : L("CODIGOESCRIT = ? and CODIGORECEBER = ? and CODIGOACERTO = ?"),
            {CodigoEscrit, codigo, CodigoTransacao});
        if (!nValor::IsNull(antes))
            saldo += nValor::AsDecimal(antes, L("VALORBAIXA"));
    }
    return saldo;
}

QString TTransacao::TextoMensagens() const
{
    QStringList textos;
    for (const TMensagem &m : ListaMensagens)
        textos << m.Mensagem;
    return textos.join(u' ');
}

void TTransacao::Mensagem(const QString &texto, int tipo)
{
    ListaMensagens.append({texto, tipo});
}

bool TTransacao::CarregarTransacao()
{
    ListaMensagens.clear();
    const int escrit = CodigoEscrit, codigo = CodigoTransacao;
    const QVariant cab =
        nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("DATAACERTO, FINALIDADEACERTO, TIPOACERTO, ORIGEMDADO"),
                                       L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, codigo});
    if (nValor::IsNull(cab)) {
        Mensagem(TFprMensagens::TransacaoNaoLocalizada());
        return false;
    }
    Clear();
    CodigoEscrit = escrit;
    CodigoTransacao = codigo;
    const QVariantList l = cab.toList();
    DataTransacao = nValor::AsDate(l.value(0), L("DATAACERTO"));
    FinalidadeAcerto = nValor::IsNull(l.value(1)) ? 1 : nValor::AsInteger(l.value(1), L("FINALIDADEACERTO"));
    TipoAcerto = nValor::AsInteger(l.value(2), L("TIPOACERTO"));
    OrigemDado = nValor::IsNull(l.value(3)) ? 0 : nValor::AsInteger(l.value(3), L("ORIGEMDADO"));

    auto linhas = Nutildb::AbrirSQL(
        L("select AC.CODIGOCAIXA, AC.CODIGOCONTA, AC.TIPOMOVCAIXA, AC.VALORCAIXA, AC.VALORJURO, AC.VALORMULTA, "
          "AC.VALORDESCONTO, AC.VALORTARIFA, AC.ORIGEMCAIXA, AC.CODIGORECEBERCAB, AC.CODIGORECEBER, "
          "AC.CODIGOPAGARCAB, AC.CODIGOPAGAR, CX.CODIGOHISTCTB, CX.HISTORICOCAIXA, CO.DESCRCONTA, "
          "CO.MODALIDADECONTA, CO.CODIGOMOEDA, AC.CODIGOCAIXAORIGEM, AC.TIPOCALCULO from FPRACERTOCX AC left join "
          "FPRCAIXA CX on CX.CODIGOESCRIT = "
          "AC.CODIGOESCRIT and CX.CODIGOCAIXA = AC.CODIGOCAIXA left join FPRCONTA CO on CO.CODIGOCONTA = "
          "AC.CODIGOCONTA where AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ? order by AC.CODIGOCAIXA"),
        {escrit, codigo});
    const auto inteiro = [&](const char *c) {
        const QVariant v = linhas->FieldByName(L(c))->Value();
        return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L(c));
    };
    const auto decimal = [&](const char *c) {
        const QVariant v = linhas->FieldByName(L(c))->Value();
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L(c));
    };
    std::vector<std::pair<TConta *, int>> calculadas;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        const int origem = inteiro("ORIGEMCAIXA");
        auto &lista = origem == 2 ? Destino : origem == 3 ? OrigemCalc : Origem;
        TConta &c = NovaConta(lista, origem == 2 || origem == 3 ? origem : 1, inteiro("TIPOMOVCAIXA"));
        c.CodigoCaixa = inteiro("CODIGOCAIXA");
        c.CodigoConta = inteiro("CODIGOCONTA");
        c.ValorConta = decimal("VALORCAIXA");
        c.Juro = decimal("VALORJURO");
        c.Multa = decimal("VALORMULTA");
        c.Desconto = decimal("VALORDESCONTO");
        c.Tarifa = decimal("VALORTARIFA");
        // The stored value is the line's total: interest, fine and discount are kept apart.
        c.ValorConta = c.ValorConta - c.Juro - c.Multa + c.Desconto;
        c.Titulo.FCodigoReceberCab = inteiro("CODIGORECEBERCAB");
        c.Titulo.FCodigoReceber = inteiro("CODIGORECEBER");
        c.Titulo.FCodigoPagarCab = inteiro("CODIGOPAGARCAB");
        c.Titulo.FCodigoPagar = inteiro("CODIGOPAGAR");
        if (c.Titulo.FCodigoReceber > 0 || c.Titulo.FCodigoPagar > 0)
            c.Titulo.FCodigoTitulo = QString::number(c.Titulo.FCodigoReceber + c.Titulo.FCodigoPagar);
        c.CodigoHistorico = inteiro("CODIGOHISTCTB");
        c.Observacao = linhas->FieldByName(L("HISTORICOCAIXA"))->AsString();
        c.DescrConta = linhas->FieldByName(L("DESCRCONTA"))->AsString();
        c.ModalidadeConta = inteiro("MODALIDADECONTA");
        c.Moeda = inteiro("CODIGOMOEDA");
        TomarMoeda(c);
        c.Operacao = 0;
        if (origem == 3) {
            c.TipoCalculo = inteiro("TIPOCALCULO");
            calculadas.emplace_back(&c, inteiro("CODIGOCAIXAORIGEM"));
        }
    }
    for (auto &[c, caixaOrigem] : calculadas)
        for (const auto &o : Origem)
            if (caixaOrigem != 0 && o->CodigoCaixa == caixaOrigem)
                c->HashOrigem = o->HashCode;
    // An origin line whose charges went to calculated lines stored only its value.
    for (const auto &o : Origem) {
        AtualizarEncargosLancados(*o);
        o->ValorConta += o->EncargosLancados;
    }
    for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (const auto &c : *lista)
            CarregarChequesRateios(*c);
    OrigemCurrent = Origem.empty() ? nullptr : Origem.front().get();
    DestinoCurrent = Destino.empty() ? nullptr : Destino.front().get();
    if (EhRecebimentoFaturamento())
        CarregarRecebimentosFaturamento();
    RecalcularTotais();
    TemAlteracao = false;
    return true;
}

bool TTransacao::ValidarTransacao()
{
    ListaMensagens.clear();
    if (FinalidadeAcerto < 1 || FinalidadeAcerto > 3)
        Mensagem(TFprMensagens::TipoOperacaoInvalido());
    if (!DataTransacao.isValid())
        Mensagem(TFprMensagens::DataNaoInformada());
    else {
        const QDate inicio = InicioControleCaixa(CodigoEscrit);
        if (inicio.isValid() && inicio > DataTransacao)
            Mensagem(TFprMensagens::DataMenorQueInicialControleCaixa(inicio));
    }
    if (CodigoTransacao > 0) {
        const QVariant data =
            nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("DATAACERTO"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                           {CodigoEscrit, CodigoTransacao});
        if (nValor::IsNull(data))
            Mensagem(TFprMensagens::TransacaoNaoLocalizada());
        else {
            const QDate inicio = InicioControleCaixa(CodigoEscrit);
            if (inicio.isValid() && inicio > nValor::AsDate(data, L("DATAACERTO")))
                Mensagem(TFprMensagens::DataMenorQueInicialControleCaixa(inicio));
        }
    }
    if (Origem.empty() && OrigemCalc.empty())
        Mensagem(TFprMensagens::SemContaOrigem());
    if (Destino.empty())
        Mensagem(TFprMensagens::SemContaDestino());

    int linha = 0;
    for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (const auto &c : *lista) {
            ++linha;
            ValidarChequesRateios(*c, linha);
            if (c->ValorTotal() <= Decimal())
                Mensagem(TFprMensagens::ValorContaInvalido(linha));
            else if (c->ValorTotal() > MaiorValorExato() || c->ValorReais().Abs() > MaiorValorExato())
                Mensagem(L("O valor da linha %1 passa de %2, o maior valor que o banco de dados guarda com exatidão.")
                             .arg(linha)
                             .arg(nFormatarNumero(MaiorValorExato())));
            if (c->Moeda != 0 && DataTransacao.isValid() && !CarregarFprCotacao(*c))
                Mensagem(TFprMensagens::MoedaSemCotacao(c->NomeMoeda, DataTransacao));
            if (c->CodigoConta <= 0) {
                // An origin line may stand for a title without moving an account.
                if (!(c->OrigemCaixa == 1 && c->Titulo.TemTitulo()))
                    Mensagem(TFprMensagens::ContaNaoInformada(linha));
                continue;
            }
            const QVariant conta = nDMSQLDataSet::PegarValorCampo(
                L("FPRCONTA"), L("TIPOCONTA, EHPLANOESPEC, CODIGOESCRITORIO"), L("CODIGOCONTA = ?"), {c->CodigoConta});
            if (nValor::IsNull(conta)) {
                Mensagem(TFprMensagens::ContaNaoLocalizada() + L(" (%1)").arg(c->CodigoConta));
                continue;
            }
            const QVariantList l = conta.toList();
            if (nValor::AsInteger(l.value(0), L("TIPOCONTA")) != 2)
                Mensagem(TFprMensagens::ContaAnalitica() + L(" (%1)").arg(c->CodigoConta));
            const bool especifica = nValor::AsString(l.value(1)).trimmed() == L("1");
            const int escritorio =
                nValor::IsNull(l.value(2)) ? 0 : nValor::AsInteger(l.value(2), L("CODIGOESCRITORIO"));
            if (especifica && escritorio != 0 && escritorio != CodigoEscrit)
                Mensagem(TFprMensagens::ContaDeOutroEscritorio(c->CodigoConta));
        }
    // A title is settled up to its balance, counting back what this transaction settled of it before.
    for (const auto &c : Origem) {
        const int codigo = c->Titulo.FCodigoPagar > 0 ? c->Titulo.FCodigoPagar : c->Titulo.FCodigoReceber;
        if (codigo <= 0)
            continue;
        bool existe = false;
        const Decimal saldo = SaldoTitulo(*c, &existe);
        if (!existe) {
            Mensagem(TFprMensagens::TituloNaoLocalizado(codigo));
            continue;
        }
        if (c->ValorConta > saldo)
            Mensagem(TFprMensagens::ValorMaiorQueSaldo(codigo, saldo));
    }
    if (EhRecebimentoFaturamento())
        ValidarRecebimentosFaturamento();
    RecalcularTotais();
    if (TotalDiferenca != Decimal())
        Mensagem(TFprMensagens::TotaisDiferentes(TotalOrigem.Abs(), TotalDestino.Abs()));
    return ListaMensagens.isEmpty();
}

void nFprAjustarSaldoConta(int codigoEscrit, int codigoConta, const QDate &data, int tipoMovimento,
                           const Decimal &valor)
{
    const QString coluna = tipoMovimento < 0 ? L("VALORCRED") : L("VALORDEB");
    // A day's balance never passes what the column keeps exactly: the save stops, in words, instead of storing it
    // rounded.
    const int n = Nutildb::ExecutarSQLDireto(
        QString(L("update FPRCONTASALDO set %1 = ") + nSQLValor(L("%1 + ?")) +
                L(" where CODIGOESCRIT = ? and CODIGOCONTA = ? and DATACAIXA = ? and abs(%1 + ?) <= ?"))
            .arg(coluna),
        {Dec(valor), codigoEscrit, codigoConta, data, Dec(valor), Dec(MaiorValorExato())});
    if (n > 0)
        return;
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRCONTASALDO"), L("CODIGOESCRIT = ? and CODIGOCONTA = ? and DATACAIXA = ?"),
                                        {codigoEscrit, codigoConta, data}))
        throw EnException(L("O saldo da conta %1 em %2 passaria de %3, o maior valor que o banco de dados guarda com "
                            "exatidão; nada foi gravado.")
                              .arg(codigoConta)
                              .arg(data.toString(L("dd/MM/yyyy")))
                              .arg(nFormatarNumero(MaiorValorExato())));
    if (valor.Abs() > MaiorValorExato())
        throw EnException(L("O valor %1 passa de %2, o maior valor que o banco de dados guarda com exatidão; nada foi "
                            "gravado.")
                              .arg(nFormatarNumero(valor), nFormatarNumero(MaiorValorExato())));
    const Decimal deb = tipoMovimento < 0 ? Decimal() : valor;
    const Decimal cred = tipoMovimento < 0 ? valor : Decimal();
    Nutildb::ExecutarSQLDireto(L("insert into FPRCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, "
                                 "VALORCRED) values (?, ?, ?, ?, ?)"),
                               {codigoEscrit, codigoConta, data, Dec(deb), Dec(cred)});
}

// Takes the stored lines out: their cash entries, the balances they made, the title links and the payments of
// payable titles (their balances back).
void TTransacao::RemoverLinhasGravadas()
{
    EstornarRecebimentosFaturamento();
    FChequesGravados.clear();
    auto cheques = Nutildb::AbrirSQL(L("select distinct CODIGOCHEQUE from FPRACERTOCH where CODIGOESCRIT = ? and "
                                       "CODIGOACERTO = ?"),
                                     {CodigoEscrit, CodigoTransacao});
    for (cheques->First(); !cheques->Eof(); cheques->Next())
        FChequesGravados << cheques->FieldByName(L("CODIGOCHEQUE"))->AsInteger();
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCX"),
                                        L("CODIGOESCRIT = ? and CODIGOACERTO = ? and CODIGOPAGAR is not null"),
                                        {CodigoEscrit, CodigoTransacao}))
        nFprContaPagar::EstornarBaixas(nDMConexao(), CodigoEscrit, CodigoTransacao);
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRACERTOCX"),
                                        L("CODIGOESCRIT = ? and CODIGOACERTO = ? and CODIGORECEBER is not null"),
                                        {CodigoEscrit, CodigoTransacao}))
        nFprContaReceber::EstornarBaixas(nDMConexao(), CodigoEscrit, CodigoTransacao);
    auto caixas = Nutildb::AbrirSQL(
        L("select CX.CODIGOCAIXA, CX.CODIGOCONTA, CX.DATACAIXA, CX.TIPOMOVCAIXA, CX.VALORCAIXA from FPRACERTOCX AC "
          "join FPRCAIXA CX on CX.CODIGOESCRIT = AC.CODIGOESCRIT and CX.CODIGOCAIXA = AC.CODIGOCAIXA where "
          "AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ?"),
        {CodigoEscrit, CodigoTransacao});
    for (caixas->First(); !caixas->Eof(); caixas->Next()) {
        nFprAjustarSaldoConta(CodigoEscrit, caixas->FieldByName(L("CODIGOCONTA"))->AsInteger(),
                              nValor::AsDate(caixas->FieldByName(L("DATACAIXA"))->Value(), L("DATACAIXA")),
                              caixas->FieldByName(L("TIPOMOVCAIXA"))->AsInteger(),
                              -nValor::AsDecimal(caixas->FieldByName(L("VALORCAIXA"))->Value(), L("VALORCAIXA")));
        for (const char *tabela : {"FPRCAIXACUSTO", "FPRCAIXA"})
            Nutildb::ExecutarSQLDireto(L("delete from %1 where CODIGOESCRIT = ? and CODIGOCAIXA = ?").arg(L(tabela)),
                                       {CodigoEscrit, caixas->FieldByName(L("CODIGOCAIXA"))->Value()});
    }
    for (const char *tabela :
         {"FPRACERTOCX", "FPRACERTOCR", "FPRACERTOCP", "FPRACERTOCH", "FPRACERTOTT", "FPRACERTOCXTT"})
        Nutildb::ExecutarSQLDireto(L("delete from %1 where CODIGOESCRIT = ? and CODIGOACERTO = ?").arg(L(tabela)),
                                   {CodigoEscrit, CodigoTransacao});
}

void TTransacao::GravarLinhas(const QDateTime &agora)
{
    TnDMConexao &con = nDMConexao();
    // A calculated line names the cash line of the origin line it came from (written before it).
    const auto origemDaCalculada = [this](const TConta &c) {
        const TConta *o = c.HashOrigem > 0 ? GetContaOrigem(c.HashOrigem) : nullptr;
        return o && o->CodigoCaixa != 0 ? QVariant(o->CodigoCaixa) : QVariant();
    };
    for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (const auto &c : *lista) {
            // Cash entries and balances are kept in the account's own currency.
            const Decimal valor = Nutil::RoundValor(c->ValorLancado(), 2);
            const bool moveConta = c->CodigoConta > 0;
            int codigoCaixa = 0;
            if (moveConta) {
                codigoCaixa = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
                    L("FPRCAIXA"), L("CODIGOCAIXA"), L("CODIGOESCRIT = ?"), {CodigoEscrit}, [&](qint64 codigo) {
                        Nutildb::ExecutarSQLDireto(
                            L("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, "
                              "ORIGEMLCTOCAIXA, CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, LCTOCONCICAIXA, "
                              "CODIGOUSUARIO, DATAHORALCTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                            {CodigoEscrit, codigo, DataTransacao, c->TipoMovimento, c->CodigoConta, 1,
                             IntOuNulo(c->CodigoHistorico), c->Observacao.left(300), Dec(valor),
                             IntOuNulo(con.CodigoUsuario()), agora});
                    }));
                nFprAjustarSaldoConta(CodigoEscrit, c->CodigoConta, DataTransacao, c->TipoMovimento, valor);
            } else {
                // A title line moves no account: its row in FPRACERTOCX takes a number of the transaction's own.
                codigoCaixa = -static_cast<int>(nDMSQLDataSet::PegarProximoCodigo(
                    L("FPRACERTOCX"), L("-CODIGOCAIXA"), L("CODIGOESCRIT = ? and CODIGOACERTO = ? and CODIGOCAIXA < 0"),
                    0, 0, {CodigoEscrit, CodigoTransacao}));
            }
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, "
                  "VALORCAIXA, VALORJURO, VALORMULTA, VALORDESCONTO, VALORTARIFA, ORIGEMCAIXA, CODIGORECEBERCAB, "
                  "CODIGORECEBER, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOCAIXAORIGEM, TIPOCALCULO) values (?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {CodigoEscrit, CodigoTransacao, codigoCaixa, c->CodigoConta, c->TipoMovimento, Dec(valor), Dec(c->Juro),
                 Dec(c->Multa), Dec(c->Desconto), Dec(c->Tarifa), c->OrigemCaixa,
                 IntOuNulo(c->Titulo.FCodigoReceberCab), IntOuNulo(c->Titulo.FCodigoReceber),
                 IntOuNulo(c->Titulo.FCodigoPagarCab), IntOuNulo(c->Titulo.FCodigoPagar), origemDaCalculada(*c),
                 c->TipoCalculo > 0 ? QVariant(c->TipoCalculo) : QVariant()});
            c->CodigoCaixa = codigoCaixa;
            GravarChequesRateios(*c);
            const bool pagar = c->Titulo.FCodigoPagarCab > 0 && c->Titulo.FCodigoPagar > 0;
            if (pagar || (c->Titulo.FCodigoReceberCab > 0 && c->Titulo.FCodigoReceber > 0)) {
                TnBaixaTitulo b;
                b.CodigoEscrit = CodigoEscrit;
                b.CodigoCab = pagar ? c->Titulo.FCodigoPagarCab : c->Titulo.FCodigoReceberCab;
                b.CodigoTitulo = pagar ? c->Titulo.FCodigoPagar : c->Titulo.FCodigoReceber;
                b.CodigoAcerto = CodigoTransacao;
                b.Data = DataTransacao;
                b.Valor = c->ValorConta;
                b.Juro = c->Juro;
                b.Multa = c->Multa;
                b.Desconto = c->Desconto;
                b.Historico = c->Observacao;
                if (pagar)
                    nFprContaPagar::Baixar(con, b);
                else
                    nFprContaReceber::Baixar(con, b);
            }
        }
}

namespace
{
QString MsgUmaConta()
{
    return L("Para Recebimento com Múltiplas Transações deve Informar Apenas uma Conta no Destino.");
}

// A new receipt or payment of several titles saved as one transaction per title: each title's lines (its origin
// lines and the lines calculated from them; a billing receipt's unified line, its spread and theirs) against the
// one destination account, for what they total. All are written in one database transaction or none; `codigos`
// gets their codes in order.
bool SalvarUmaPorTitulo(TTransacao &t, QList<int> &codigos)
{
    if (t.Destino.size() != 1) {
        t.ListaMensagens.append({MsgUmaConta(), 0});
        return false;
    }
    const TConta &destino = *t.Destino.front();
    if (!destino.Cheques.empty() || destino.Cotacao != Decimal(1)) {
        t.ListaMensagens.append(
            {L("Uma transação por título paga cada título do destino em reais e sem cheques; informe-os numa "
               "transação só."),
             0});
        return false;
    }
    struct Parte {
        std::vector<const TConta *> origem, unificadas;
    };
    std::vector<Parte> partes;
    const bool faturamento = t.EhRecebimentoFaturamento() && !t.OrigemUnif.empty();
    if (faturamento) {
        for (const auto &u : t.OrigemUnif) {
            Parte p;
            p.unificadas.push_back(u.get());
            for (const auto &o : t.Origem)
                if (o->HashUnificada == u->HashCode)
                    p.origem.push_back(o.get());
            partes.push_back(std::move(p));
        }
    } else {
        for (const auto &o : t.Origem)
            if (o->Titulo.TemTitulo())
                partes.push_back({{o.get()}, {}});
    }
    // A line of no title goes with the first title.
    for (const auto &o : t.Origem)
        if (faturamento ? o->HashUnificada == 0 : !o->Titulo.TemTitulo())
            partes.front().origem.push_back(o.get());
    TnDMConexao &con = nDMConexao();
    QList<int> gravadas;
    try {
        TnTransacao tr(con);
        for (const Parte &p : partes) {
            TTransacao uma;
            uma.CodigoEscrit = t.CodigoEscrit;
            uma.DataTransacao = t.DataTransacao;
            uma.FinalidadeAcerto = t.FinalidadeAcerto;
            uma.TipoAcerto = t.TipoAcerto;
            uma.CodigoPessoaFin = t.CodigoPessoaFin;
            uma.OrigemDado = t.OrigemDado;
            uma.VerificarDireitos = false; // checked for the whole
            for (const std::vector<const TConta *> *linhas : {&p.origem, &p.unificadas})
                for (const TConta *c : *linhas) {
                    (linhas == &p.origem ? uma.Origem : uma.OrigemUnif).push_back(std::make_unique<TConta>(*c));
                    for (const TConta *calc : t.ContasCalculadas(c->HashCode))
                        uma.OrigemCalc.push_back(std::make_unique<TConta>(*calc));
                }
            uma.Destino.push_back(std::make_unique<TConta>(destino));
            uma.RecalcularTotais();
            uma.SetValorConta(*uma.Destino.front(), uma.TotalOrigem.Abs());
            if (!uma.Salvar()) {
                t.ListaMensagens.append(uma.ListaMensagens);
                return false;
            }
            gravadas << uma.CodigoTransacao;
        }
        tr.Commit();
    } catch (const EnException &e) {
        t.ListaMensagens.append({e.Message(), 0});
        if (con.InTransaction())
            throw;
        return false;
    }
    codigos = gravadas;
    return true;
}
} // namespace

bool TTransacao::Salvar()
{
    OperacaoSucesso = false;
    TransacoesGravadas = 0;
    if (VerificarDireitos)
        ValidarUsuarioTemDireito(CodigoTransacao > 0 ? 2 : 1, FinalidadeAcerto);
    if (!ValidarTransacao())
        return false;
    if (GerarUmaTransacaoPorTitulo && CodigoTransacao == 0 && (FinalidadeAcerto == 1 || FinalidadeAcerto == 2) &&
        QuantidadeTituloSelecionado() > 1) {
        QList<int> codigos;
        if (!SalvarUmaPorTitulo(*this, codigos))
            return false;
        // The model stands for the last one written; the others are told as they were written.
        CodigoTransacao = codigos.last();
        for (int i = 0; i + 1 < codigos.size(); ++i)
            ListaMensagens.append({TFprMensagens::TransacaoGravada(codigos.at(i)), 5});
        for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
            for (const auto &c : *lista)
                c->Operacao = 0;
        TemAlteracao = false;
        OperacaoSucesso = true;
        TransacoesGravadas = int(codigos.size());
        return true;
    }
    TnDMConexao &con = nDMConexao();
    const int codigoAnterior = CodigoTransacao;
    std::vector<int> caixasAnteriores;
    std::vector<std::pair<TnCheque *, int>> chequesAnteriores;
    for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (const auto &c : *lista) {
            caixasAnteriores.push_back(c->CodigoCaixa);
            for (TnCheque &ch : c->Cheques)
                chequesAnteriores.emplace_back(&ch, ch.CodigoCheque);
        }
    try {
        TnTransacao tr(con);
        Decimal valorAcerto;
        for (const auto &c : Destino)
            valorAcerto += c->ValorReais();
        const QDateTime agora = QDateTime::currentDateTime();
        if (CodigoTransacao > 0) {
            RemoverLinhasGravadas();
            Nutildb::ExecutarSQLDireto(
                L("update FPRACERTO set DATAACERTO = ?, FINALIDADEACERTO = ?, TIPOACERTO = ?, VALORACERTO = ?, "
                  "CODIGOUSUARIO = ?, DATAHORAALTERACAO = ? where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                {DataTransacao, FinalidadeAcerto, TipoAcerto, Dec(valorAcerto), IntOuNulo(con.CodigoUsuario()), agora,
                 CodigoEscrit, CodigoTransacao});
        } else {
            CodigoTransacao = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
                L("FPRACERTO"), L("CODIGOACERTO"), L("CODIGOESCRIT = ?"), {CodigoEscrit}, [&](qint64 codigo) {
                    Nutildb::ExecutarSQLDireto(
                        L("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, "
                          "FINALIDADEACERTO, VALORACERTO, TEMEXTORNO, CODIGOUSUARIO, DATAHORAALTERACAO, ORIGEMDADO) "
                          "values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                        {CodigoEscrit, codigo, DataTransacao, TipoAcerto, FinalidadeAcerto, Dec(valorAcerto),
                         IntOuNulo(con.CodigoUsuario()), agora, OrigemDado});
                }));
        }
        GravarLinhas(agora);
        GravarRecebimentosFaturamento();
        AtualizarChequesGravados(true);
        tr.Commit();
    } catch (const EnException &e) {
        CodigoTransacao = codigoAnterior;
        for (auto &[cheque, codigo] : chequesAnteriores) {
            cheque->CodigoCheque = codigo;
            cheque->Inserido = codigo > 0;
        }
        std::size_t i = 0;
        for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
            for (const auto &c : *lista)
                c->CodigoCaixa = caixasAnteriores.at(i++);
        Mensagem(e.Message());
        // Inside a caller's transaction the caller decides: it must see the failure.
        if (con.InTransaction())
            throw;
        return false;
    }
    for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
        for (const auto &c : *lista)
            c->Operacao = 0;
    TemAlteracao = false;
    OperacaoSucesso = true;
    TransacoesGravadas = 1;
    return true;
}

bool TTransacao::ValidarDeletar()
{
    ListaMensagens.clear();
    const QVariant cab =
        nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("DATAACERTO, TIPOACERTO, FINALIDADEACERTO"),
                                       L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {CodigoEscrit, CodigoTransacao});
    if (CodigoTransacao <= 0 || nValor::IsNull(cab)) {
        Mensagem(TFprMensagens::TransacaoNaoLocalizada());
        return false;
    }
    const QVariantList l = cab.toList();
    const int tipo = nValor::AsInteger(l.value(1), L("TIPOACERTO"));
    if (tipo == 5 || tipo == 6 || tipo == 8)
        Mensagem(TFprMensagens::TransacaoIntegracaoNaoExclui());
    if (tipo == 2)
        Mensagem(TFprMensagens::NegociacaoExcluidaPelaNegociacao());
    const QDate inicio = InicioControleCaixa(CodigoEscrit);
    if (inicio.isValid() && inicio > nValor::AsDate(l.value(0), L("DATAACERTO")))
        Mensagem(TFprMensagens::DataMenorQueInicialControleCaixa(inicio));
    // A title this transaction settled that a later transaction settled further must be undone from there first.
    const int posteriores = nDMSQLDataSet::PegarQtdRegistro(
        L("FPRACERTOCX A join FPRACERTOCX B on B.CODIGOESCRIT = A.CODIGOESCRIT and B.CODIGOACERTO > A.CODIGOACERTO "
          "and ((A.CODIGORECEBER is not null and B.CODIGORECEBERCAB = A.CODIGORECEBERCAB and B.CODIGORECEBER = "
          "A.CODIGORECEBER) or (A.CODIGOPAGAR is not null and B.CODIGOPAGARCAB = A.CODIGOPAGARCAB and "
          "B.CODIGOPAGAR = A.CODIGOPAGAR))"),
        QString(), L("A.CODIGOESCRIT = ? and A.CODIGOACERTO = ?"), {CodigoEscrit, CodigoTransacao});
    if (posteriores > 0)
        Mensagem(TFprMensagens::TransacaoComTitulosBaixadosDepois());
    const QStringList chequesPosteriores = nFprTransacoesPosterioresCheques(CodigoEscrit, CodigoTransacao);
    if (!chequesPosteriores.isEmpty())
        Mensagem(TFprMensagens::ChequeMovimentadoPosteriormente(chequesPosteriores.join(u';')));
    return ListaMensagens.isEmpty();
}

bool TTransacao::Deletar()
{
    OperacaoSucesso = false;
    if (!ValidarDeletar())
        return false;
    if (VerificarDireitos) {
        // The right follows the stored purpose, whatever the caller set.
        const QVariant fin =
            nDMSQLDataSet::PegarValorCampo(L("FPRACERTO"), L("FINALIDADEACERTO"),
                                           L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {CodigoEscrit, CodigoTransacao});
        ValidarUsuarioTemDireito(3, nValor::IsNull(fin) ? FinalidadeAcerto
                                                        : nValor::AsInteger(fin, L("FINALIDADEACERTO")));
    }
    TnDMConexao &con = nDMConexao();
    try {
        TnTransacao tr(con);
        RemoverLinhasGravadas();
        AtualizarChequesGravados(false);
        // Receipts billing made keep their rows there; only the link to the removed transaction goes.
        Nutildb::ExecutarSQLDireto(L("delete from FPRACERTOCXFINCR where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                   {CodigoEscrit, CodigoTransacao});
        Nutildb::ExecutarSQLDireto(L("delete from FPRACERTOREMESSA where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                   {CodigoEscrit, CodigoTransacao});
        // Its documents go with it: a later transaction given the same code must not show them.
        Nutildb::ExecutarSQLDireto(L("delete from FPRACERTODOC where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                   {CodigoEscrit, CodigoTransacao});
        Nutildb::ExecutarSQLDireto(L("delete from FPRACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                   {CodigoEscrit, CodigoTransacao});
        tr.Commit();
    } catch (const EnException &e) {
        Mensagem(e.Message());
        if (con.InTransaction())
            throw;
        return false;
    }
    OperacaoSucesso = true;
    return true;
}

// ---- Cheques and cost-centre shares of the lines ----

TnCheque &TConta::AddCheque(TnCheque cheque)
{
    if (cheque.HashCode == 0)
        cheque.HashCode = nFprNovoHashCode();
    cheque.HashConta = HashCode;
    cheque.CodigoConta = CodigoConta;
    Cheques.push_back(std::move(cheque));
    ModoLcto = 2;
    ChequePrevisao = Cheques.back().DataPrevisao;
    if (Operacao == 0)
        Operacao = 2;
    return Cheques.back();
}

bool TConta::DelCheque(int hashCode)
{
    for (auto it = Cheques.begin(); it != Cheques.end(); ++it)
        if (it->HashCode == hashCode) {
            Cheques.erase(it);
            if (Cheques.empty())
                ModoLcto = 1;
            if (Operacao == 0)
                Operacao = 2;
            return true;
        }
    return false;
}

TnCheque *TConta::GetCheque(int hashCode)
{
    for (TnCheque &c : Cheques)
        if (c.HashCode == hashCode)
            return &c;
    return nullptr;
}

Decimal TConta::TotalCheques() const
{
    Decimal total;
    for (const TnCheque &c : Cheques)
        if (c.StatusRegistro != 2)
            total = Nutil::RoundValor(total + c.Valor, 2);
    return total;
}

TRateioCentroCusto &TConta::AddRateioCC(TRateioCentroCusto rateio)
{
    if (rateio.HashCode == 0)
        rateio.HashCode = nFprNovoHashCode();
    CentroCusto.push_back(std::move(rateio));
    RateioAutomatico = false;
    if (Operacao == 0)
        Operacao = 2;
    return CentroCusto.back();
}

bool TConta::DelRateioCC(int hashCode)
{
    for (auto it = CentroCusto.begin(); it != CentroCusto.end(); ++it)
        if (it->HashCode == hashCode) {
            CentroCusto.erase(it);
            RateioAutomatico = false;
            if (Operacao == 0)
                Operacao = 2;
            return true;
        }
    return false;
}

TRateioCentroCusto *TConta::GetRateioCC(int hashCode)
{
    for (TRateioCentroCusto &r : CentroCusto)
        if (r.HashCode == hashCode)
            return &r;
    return nullptr;
}

Decimal TConta::TotalRateio() const
{
    Decimal total;
    for (const TRateioCentroCusto &r : CentroCusto)
        if (r.StatusRegistro != 2)
            total = Nutil::RoundValor(total + r.ValorCentroCusto, 2);
    return total;
}

bool TConta::GetTemRateioCentroCusto() const
{
    if (!CentroCusto.empty())
        return true;
    if (CodigoConta <= 0)
        return false;
    if (TListaCds::ExisteObjeto())
        return TListaCds::GetInstance().TemRateioAutorizado(CodigoConta);
    const QVariant classif =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("CLASSIFCONTA"), L("CODIGOCONTA = ?"), {CodigoConta});
    return !nValor::IsNull(classif) && Nfprfuncoes_u::VerificarContasCentros(nValor::AsString(classif));
}

bool TTransacao::ValidarCheque(const TnCheque &cheque, bool mostrar, QStringList *motivos)
{
    QStringList m;
    if (cheque.NumeroCheque.trimmed().isEmpty())
        m << TFprMensagens::ChequeSemNumero();
    if (cheque.CodigoBanco <= 0)
        m << TFprMensagens::ChequeSemBanco(cheque.NumeroCheque);
    if (cheque.Valor <= Decimal())
        m << TFprMensagens::ChequeValorInvalido(cheque.NumeroCheque);
    if (!cheque.DataEmissao.isValid())
        m << TFprMensagens::ChequeSemEmissao(cheque.NumeroCheque);
    if (mostrar)
        for (const QString &t : m)
            Mensagem(t);
    if (motivos)
        *motivos = m;
    return m.isEmpty();
}

void TTransacao::ValidarChequesRateios(const TConta &c, int linha)
{
    for (const TnCheque &ch : c.Cheques)
        if (ch.StatusRegistro != 2)
            ValidarCheque(ch, true);
    if (!c.Cheques.empty() && c.TotalCheques() != c.ValorConta)
        Mensagem(TFprMensagens::TotalChequesDifereConta());

    QList<qint64> vistos;
    bool sharesValidos = true;
    for (const TRateioCentroCusto &r : c.CentroCusto) {
        if (r.StatusRegistro == 2)
            continue;
        if (r.ValorCentroCusto <= Decimal()) {
            Mensagem(TFprMensagens::ZeroNegativo());
            sharesValidos = false;
        }
        if (r.CodigoCentroCusto <= 0) {
            Mensagem(TFprMensagens::CodigoCentroCustoInvalido());
            sharesValidos = false;
            continue;
        }
        if (vistos.contains(r.CodigoCentroCusto))
            Mensagem(TFprMensagens::CentroCustoJaCadastrado());
        vistos << r.CodigoCentroCusto;
        const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCENTROCUSTO"), L("TIPOCENTROCUSTO"),
                                                             L("CODIGOCENTROCUSTO = ?"), {r.CodigoCentroCusto});
        if (nValor::IsNull(tipo))
            Mensagem(TFprMensagens::CodigoCentroCustoNaoLocalizado());
        else if (nValor::AsInteger(tipo, L("TIPOCENTROCUSTO")) != 2)
            Mensagem(TFprMensagens::CentroCustoAnalitica());
    }
    if (!vistos.isEmpty() && sharesValidos) {
        const Decimal total = c.TotalRateio();
        const Decimal valor = Nutil::RoundValor(c.ValorConta, 2);
        if (total > valor)
            Mensagem(TFprMensagens::RateioMaiorLimite());
        else if (total < valor)
            Mensagem(TFprMensagens::RateioMenorValorConta(linha, total, valor));
    }
}

bool TTransacao::ProporRateioAutomatico(TConta &conta)
{
    if (conta.CodigoConta <= 0 || (!conta.CentroCusto.empty() && !conta.RateioAutomatico))
        return false;
    std::vector<TRateioCentroCusto> rateio = nFprRateioAutomatico(conta.CodigoConta, conta.ValorConta);
    if (rateio.empty())
        return false;
    conta.CentroCusto.clear();
    for (TRateioCentroCusto &r : rateio)
        conta.AddRateioCC(std::move(r));
    conta.RateioAutomatico = true;
    TemAlteracao = true;
    return true;
}

void TTransacao::CarregarChequesRateios(TConta &c)
{
    if (c.CodigoCaixa == 0)
        return;
    auto rateio = Nutildb::AbrirSQL(
        L("select CC.CODIGOCENTROCUSTO, CC.VALORCUSTO, CE.DESCRCENTROCUSTO from FPRCAIXACUSTO CC left join "
          "FPRCENTROCUSTO CE on CE.CODIGOCENTROCUSTO = CC.CODIGOCENTROCUSTO where CC.CODIGOESCRIT = ? and "
          "CC.CODIGOCAIXA = ? order by CC.CODIGOCENTROCUSTO"),
        {CodigoEscrit, c.CodigoCaixa});
    for (rateio->First(); !rateio->Eof(); rateio->Next()) {
        TRateioCentroCusto r;
        r.HashCode = nFprNovoHashCode();
        r.CodigoCentroCusto = nValor::AsInt64(rateio->FieldByName(L("CODIGOCENTROCUSTO"))->Value(), L("CC"));
        r.DescrCentroCusto = rateio->FieldByName(L("DESCRCENTROCUSTO"))->AsString();
        r.SetValor(nValor::AsDecimal(rateio->FieldByName(L("VALORCUSTO"))->Value(), L("VALORCUSTO")), c.ValorConta);
        r.StatusRegistro = 1;
        c.CentroCusto.push_back(r);
    }
    for (TnCheque &ch : nFprChequesDaLinha(CodigoEscrit, CodigoTransacao, c.CodigoCaixa)) {
        ch.HashConta = c.HashCode;
        ch.CodigoConta = c.CodigoConta;
        c.Cheques.push_back(ch);
        c.ModoLcto = 2;
        c.ChequePrevisao = ch.DataPrevisao;
    }
}

void TTransacao::GravarChequesRateios(TConta &c)
{
    if (c.CodigoCaixa > 0)
        for (const TRateioCentroCusto &r : c.CentroCusto)
            if (r.StatusRegistro != 2)
                Nutildb::ExecutarSQLDireto(
                    L("insert into FPRCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO, "
                      "VALORCUSTO, NATURLCTOCUSTO) values (?, ?, ?, ?, ?)"),
                    {CodigoEscrit, c.CodigoCaixa, r.CodigoCentroCusto, Dec(r.ValorCentroCusto), c.TipoMovimento});
    for (TnCheque &ch : c.Cheques) {
        if (ch.StatusRegistro == 2)
            continue;
        // The model's cheque takes its code here; Salvar gives the old one back when the write fails.
        const QVariantList campos{Dec(ch.Valor),
                                  ch.CodigoBanco > 0 ? QVariant(ch.CodigoBanco) : QVariant(),
                                  ch.CodigoAgenciaBanc > 0 ? QVariant(ch.CodigoAgenciaBanc) : QVariant(),
                                  ch.CodigoContaBanc > 0 ? QVariant(ch.CodigoContaBanc) : QVariant(),
                                  ch.NumeroCheque.trimmed(),
                                  ch.DataEmissao,
                                  ch.Nominal.left(100),
                                  ch.Situacao,
                                  ch.TipoCheque,
                                  ch.NrContaBanc.trimmed().left(20),
                                  ch.DgContaBanc.trimmed().left(2),
                                  ch.DataPrevisao.isValid() ? QVariant(ch.DataPrevisao) : QVariant()};
        if (ch.CodigoCheque <= 0) {
            ch.CodigoCheque = static_cast<int>(nDMSQLDataSet::nProximoCodigoSeguro(
                L("FPRCHEQUE"), L("CODIGOCHEQUE"), L("CODIGOESCRIT = ?"), {CodigoEscrit}, [&](qint64 codigo) {
                    Nutildb::ExecutarSQLDireto(
                        L("insert into FPRCHEQUE (VALOR, CODIGOBANCO, CODIGOAGENCIABANC, CODIGOCONTABANC, "
                          "NUMEROCHEQUE, "
                          "DATAEMISSAO, NOMINAL, SITUACAO, TIPOCHEQUE, NRCONTABANC, DGCONTABANC, DATAPREVISAO, "
                          "STATUSCHEQUE, CODIGOESCRIT, CODIGOCHEQUE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?)"),
                        QVariantList(campos) << ch.StatusCheque << CodigoEscrit << codigo);
                }));
            ch.Inserido = true;
        } else {
            // A cheque stored without history (brought over from the old cash module) first gets a row of the
            // status it has, so that taking this transaction out later gives that status back.
            if (!nDMSQLDataSet::PegarTemRegistro(L("CHEQUEDETALHE"), L("CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                                                 {CodigoEscrit, ch.CodigoCheque})) {
                TnCheque anterior;
                if (nFprLerCheque(anterior, CodigoEscrit, ch.CodigoCheque))
                    nFprGravarDetalheCheque(CodigoEscrit, ch.CodigoCheque, 0, 0, CodigoEscrit,
                                            anterior.DataEmissao.isValid() ? anterior.DataEmissao : DataTransacao,
                                            anterior.StatusAtual,
                                            L("Cheque %1").arg(nFprDescricaoStatusCheque(anterior.StatusAtual)));
            }
            // A cheque this transaction brought in is kept as the line has it now; one received earlier and passed
            // on here keeps its own data.
            const QVariant primeiro = nDMSQLDataSet::PegarValorCampo(
                L("CHEQUEDETALHE"), L("CODIGOACERTO"),
                L("CODIGOESCRIT = ? and CODIGOCHEQUE = ? and SEQCHEQUEDET = (select min(D.SEQCHEQUEDET) from "
                  "CHEQUEDETALHE D where D.CODIGOESCRIT = ? and D.CODIGOCHEQUE = ?)"),
                {CodigoEscrit, ch.CodigoCheque, CodigoEscrit, ch.CodigoCheque});
            if (!nValor::IsNull(primeiro) && nValor::AsInteger(primeiro, L("CODIGOACERTO")) == CodigoTransacao)
                Nutildb::ExecutarSQLDireto(
                    L("update FPRCHEQUE set VALOR = ?, CODIGOBANCO = ?, CODIGOAGENCIABANC = ?, CODIGOCONTABANC = ?, "
                      "NUMEROCHEQUE = ?, DATAEMISSAO = ?, NOMINAL = ?, SITUACAO = ?, TIPOCHEQUE = ?, NRCONTABANC = ?, "
                      "DGCONTABANC = ?, DATAPREVISAO = ? where CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                    QVariantList(campos) << CodigoEscrit << ch.CodigoCheque);
        }
        Nutildb::ExecutarSQLDireto(L("insert into FPRACERTOCH (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCHEQUE) "
                                     "values (?, ?, ?, ?)"),
                                   {CodigoEscrit, CodigoTransacao, c.CodigoCaixa, ch.CodigoCheque});
        const int pessoa = ch.CodigoCliente > 0  ? ch.CodigoCliente
                           : CodigoPessoaFin > 0 ? CodigoPessoaFin
                                                 : CodigoEscrit;
        const QString historico = ch.Historico.trimmed().isEmpty() ? ch.HistoricoPadrao() : ch.Historico;
        // The history row of this transaction keeps its place in the cheque's history when the transaction is
        // written again.
        const int n = Nutildb::ExecutarSQLDireto(
            L("update CHEQUEDETALHE set CODIGOCAIXA = ?, CODIGOPESSOAFIN = ?, DATADETALHE = ?, STATUSCHEQUE = ?, "
              "HISTORICODETALHE = ? where CODIGOESCRIT = ? and CODIGOCHEQUE = ? and CODIGOACERTO = ?"),
            {c.CodigoCaixa, pessoa, DataTransacao, ch.StatusCheque, historico.left(100), CodigoEscrit, ch.CodigoCheque,
             CodigoTransacao});
        if (n == 0)
            nFprGravarDetalheCheque(CodigoEscrit, ch.CodigoCheque, CodigoTransacao, c.CodigoCaixa, pessoa,
                                    DataTransacao, ch.StatusCheque, historico);
    }
}

void TTransacao::AtualizarChequesGravados(bool manterDoModelo)
{
    QList<int> agora;
    if (manterDoModelo)
        for (const auto *lista : {&Origem, &OrigemCalc, &Destino})
            for (const auto &c : *lista)
                for (const TnCheque &ch : c->Cheques)
                    if (ch.StatusRegistro != 2 && ch.CodigoCheque > 0)
                        agora << ch.CodigoCheque;
    QList<int> todos = agora;
    for (int codigo : FChequesGravados) {
        if (!agora.contains(codigo))
            Nutildb::ExecutarSQLDireto(
                L("delete from CHEQUEDETALHE where CODIGOESCRIT = ? and CODIGOCHEQUE = ? and CODIGOACERTO = ?"),
                {CodigoEscrit, codigo, CodigoTransacao});
        if (!todos.contains(codigo))
            todos << codigo;
    }
    for (int codigo : todos)
        nFprAtualizarStatusCheque(CodigoEscrit, codigo);
    FChequesGravados.clear();
}

QStringList nFprTransacoesPosterioresCheque(int codigoEscrit, int codigoCheque, const QDate &data, int codigoAcerto)
{
    QStringList codigos;
    auto ds = Nutildb::AbrirSQL(
        L("select distinct AH.CODIGOACERTO from FPRACERTOCH AH join FPRACERTO AC on AC.CODIGOESCRIT = AH.CODIGOESCRIT "
          "and AC.CODIGOACERTO = AH.CODIGOACERTO where AH.CODIGOESCRIT = ? and AH.CODIGOCHEQUE = ? and AC.DATAACERTO "
          ">= ? and AC.CODIGOACERTO > ? order by AH.CODIGOACERTO"),
        {codigoEscrit, codigoCheque, data, codigoAcerto});
    for (ds->First(); !ds->Eof(); ds->Next())
        codigos << QString::number(ds->FieldByName(L("CODIGOACERTO"))->AsInteger());
    return codigos;
}

QStringList nFprTransacoesPosterioresCheques(int codigoEscrit, int codigoAcerto)
{
    const QVariant data = nDMSQLDataSet::PegarValorCampo(
        L("FPRACERTO"), L("DATAACERTO"), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {codigoEscrit, codigoAcerto});
    if (nValor::IsNull(data))
        return {};
    QStringList codigos;
    auto cheques = Nutildb::AbrirSQL(
        L("select distinct CODIGOCHEQUE from FPRACERTOCH where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
        {codigoEscrit, codigoAcerto});
    for (cheques->First(); !cheques->Eof(); cheques->Next())
        for (const QString &c :
             nFprTransacoesPosterioresCheque(codigoEscrit, cheques->FieldByName(L("CODIGOCHEQUE"))->AsInteger(),
                                             nValor::AsDate(data, L("DATAACERTO")), codigoAcerto))
            if (!codigos.contains(c))
                codigos << c;
    return codigos;
}

// ---- Receipts of billing receivables ----

namespace
{

// What a unified line takes off its title: the value less the change, or only the discount without a value.
Decimal BaixaDoTitulo(const TConta &u)
{
    return u.ValorConta > Decimal() ? u.ValorConta - u.Troco : u.Desconto;
}

// The receivable's status from what its receipts took (1 open, 2 partly settled, 3 settled).
void AtualizarStatusContaReceber(int codigoEscrit, const QString &numeroDctoCR)
{
    const QVariantList s =
        nDMSQLDataSet::PegarValorCampo(L("CONTARECEBIDA"),
                                       nSQLValor(L("sum(VALORRCTOCR)")) + L(", ") + nSQLValor(L("sum(DESCONTORCTOCR)")),
                                       L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {codigoEscrit, numeroDctoCR})
            .toList();
    const auto dinheiro = [](const QVariant &v) {
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("CONTARECEBIDA"));
    };
    const Decimal baixado = Nutil::RoundValor(dinheiro(s.value(0)) + dinheiro(s.value(1)), 2);
    const Decimal valor = dinheiro(nDMSQLDataSet::PegarValorCampo(
        L("CONTARECEBER"), L("VALORCR"), L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {codigoEscrit, numeroDctoCR}));
    const int status = baixado.Sign() <= 0 ? 1 : baixado < valor ? 2 : 3;
    Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set STATUSCR = ? where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                               {status, codigoEscrit, numeroDctoCR});
}

} // namespace

void TTransacao::ValidarRecebimentosFaturamento()
{
    for (const auto &u : OrigemUnif) {
        const QString doc = u->Titulo.FNumeroDctoCR;
        const std::optional<TTitulo> titulo = nFprTituloFaturamento(CodigoEscrit, doc);
        if (!titulo) {
            Mensagem(TFprMensagens::TituloNaoLocalizado(0) + L(" (%1)").arg(doc));
            continue;
        }
        // What this stored transaction took of the title counts back.
        Decimal saldo = titulo->FSaldo;
        if (CodigoTransacao > 0) {
            const QVariant v = nDMSQLDataSet::PegarValorCampo(
                L("FPRACERTOCXFINCR F join CONTARECEBIDA B on B.CODIGOESCRIT = F.CODIGOESCRIT and B.NUMERODCTOCR = "
                  "F.NUMERODCTOCR and B.SEQCR = F.SEQCR"),
                nSQLValor(L("sum(B.VALORRCTOCR + B.DESCONTORCTOCR)")),
                L("F.CODIGOESCRIT = ? and F.CODIGOACERTO = ? and F.NUMERODCTOCR = ? and B.ORIGEMDADO = 4"),
                {CodigoEscrit, CodigoTransacao, doc});
            if (!nValor::IsNull(v))
                saldo += nValor::AsDecimal(v, L("CONTARECEBIDA"));
        }
        if (BaixaDoTitulo(*u) > saldo)
            Mensagem(L("O valor recebido do título %1 (%2) é maior que o seu saldo (%3).")
                         .arg(doc, BaixaDoTitulo(*u).ToString(2), saldo.ToString(2)));
        // A charge that found no account would be lost from the cash: it must be configured first.
        const struct {
            Decimal valor;
            int tipo;
            const char *nome;
        } encargos[] = {{u->Juro, tclJuro, "juros"},
                        {u->Multa, tclMulta, "multa"},
                        {u->Desconto, tclDesconto, "desconto"},
                        {u->Tarifa, tclTarifa, "tarifa"},
                        {u->Troco, tclTroco, "troco"}};
        for (const auto &e : encargos) {
            if (e.valor <= Decimal())
                continue;
            bool lancado = false;
            for (const TConta *c : ContasCalculadas(u->HashCode))
                lancado = lancado || c->TipoCalculo == e.tipo;
            if (!lancado)
                Mensagem(L("O título %1 tem %2 sem conta configurada para lançá-lo (Configuração Escritório).")
                             .arg(doc, L(e.nome)));
        }
    }
}

void TTransacao::GravarRecebimentosFaturamento()
{
    if (!EhRecebimentoFaturamento() || OrigemUnif.empty())
        return;
    TnDMConexao &con = nDMConexao();
    // The cash account that received: the one of the first destination's plan account.
    QVariant caixaConta;
    if (!Destino.empty())
        caixaConta = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("min(CODIGOCAIXACONTA)"),
                                                    L("CODIGOCAIXAPLANO = ?"), {Destino.front()->CodigoConta});
    const QVariant servicoTroco = nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("CODIGOSERVICOESCRITTROCO"),
                                                                 L("CODIGOESCRIT = ?"), {CodigoEscrit});
    const QDateTime agora = QDateTime::currentDateTime();
    for (const auto &u : OrigemUnif) {
        const QString doc = u->Titulo.FNumeroDctoCR;
        const Decimal baixa = BaixaDoTitulo(*u);
        const Decimal recebido = baixa - u->Desconto > Decimal() ? baixa - u->Desconto : Decimal();
        const int seq = static_cast<int>(nDMSQLDataSet::PegarProximoCodigo(
            L("CONTARECEBIDA"), L("SEQCR"), L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), 0, 0, {CodigoEscrit, doc}));
        Nutildb::ExecutarSQLDireto(
            L("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR, "
              "JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, OBSERVRCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANOCR, "
              "VALORDEVOLVER, CODIGOSERVICOESCRITDEV, DATADEVVALOR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values "
              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 4)"),
            {CodigoEscrit, doc, seq, DataTransacao, Dec(recebido), Dec(u->Multa), Dec(u->Juro), Dec(u->Desconto),
             Dec(u->Tarifa), nFprConverterObservacaoFat(u->Observacao, u->Titulo, QString()).left(50),
             nValor::IsNull(caixaConta) ? QVariant() : caixaConta, IntOuNulo(u->CodigoConta), Dec(u->Troco),
             u->Troco > Decimal() && !nValor::IsNull(servicoTroco) ? servicoTroco : QVariant(),
             u->Troco > Decimal() && u->DataDevTroco.isValid() ? QVariant(u->DataDevTroco) : QVariant(),
             IntOuNulo(con.CodigoUsuario()), agora});
        Nutildb::ExecutarSQLDireto(
            L("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (?, ?, ?, ?)"),
            {CodigoEscrit, CodigoTransacao, doc, seq});
        AtualizarStatusContaReceber(CodigoEscrit, doc);
    }
}

void TTransacao::EstornarRecebimentosFaturamento()
{
    // Only the receipts this transaction made (ORIGEMDADO 4); those billing made keep their link.
    auto q = Nutildb::AbrirSQL(L("select F.NUMERODCTOCR, F.SEQCR from FPRACERTOCXFINCR F join CONTARECEBIDA B on "
                                 "B.CODIGOESCRIT = F.CODIGOESCRIT and B.NUMERODCTOCR = F.NUMERODCTOCR and B.SEQCR = "
                                 "F.SEQCR where F.CODIGOESCRIT = ? and F.CODIGOACERTO = ? and B.ORIGEMDADO = 4"),
                               {CodigoEscrit, CodigoTransacao});
    QList<std::pair<QString, QVariant>> recebimentos;
    for (q->First(); !q->Eof(); q->Next())
        recebimentos.append({q->Fields(0)->AsString(), q->Fields(1)->Value()});
    for (const auto &[doc, seq] : recebimentos) {
        Nutildb::ExecutarSQLDireto(L("delete from FPRACERTOCXFINCR where CODIGOESCRIT = ? and CODIGOACERTO = ? and "
                                     "NUMERODCTOCR = ? and SEQCR = ?"),
                                   {CodigoEscrit, CodigoTransacao, doc, seq});
        Nutildb::ExecutarSQLDireto(
            L("delete from CONTARECEBIDA where CODIGOESCRIT = ? and NUMERODCTOCR = ? and SEQCR = ?"),
            {CodigoEscrit, doc, seq});
        AtualizarStatusContaReceber(CodigoEscrit, doc);
    }
}

void TTransacao::CarregarRecebimentosFaturamento()
{
    auto q = Nutildb::AbrirSQL(
        L("select B.NUMERODCTOCR, B.VALORRCTOCR, B.MULTARCTOCR, B.JURORCTOCR, B.DESCONTORCTOCR, B.VALORTARIFA, "
          "B.VALORDEVOLVER, B.DATADEVVALOR, B.CODIGOCAIXAPLANOCR from FPRACERTOCXFINCR F join CONTARECEBIDA B on "
          "B.CODIGOESCRIT = F.CODIGOESCRIT and B.NUMERODCTOCR = F.NUMERODCTOCR and B.SEQCR = F.SEQCR where "
          "F.CODIGOESCRIT = ? and F.CODIGOACERTO = ? and B.ORIGEMDADO = 4 order by F.NUMERODCTOCR, F.SEQCR"),
        {CodigoEscrit, CodigoTransacao});
    const auto dinheiro = [&](int i) {
        const QVariant v = q->Fields(i)->Value();
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("CONTARECEBIDA"));
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const QString doc = q->Fields(0)->AsString().trimmed();
        std::optional<TTitulo> titulo = nFprTituloFaturamento(CodigoEscrit, doc);
        if (!titulo)
            continue;
        TConta &u = AddContaOrigemUnif();
        u.Titulo = *titulo;
        u.Multa = dinheiro(2);
        u.Juro = dinheiro(3);
        u.Desconto = dinheiro(4);
        u.Tarifa = dinheiro(5);
        u.Troco = dinheiro(6);
        const Decimal recebido = dinheiro(1);
        // Stored as what the title lost less the discount; a receipt of a discount alone had no value.
        u.ValorConta = recebido > Decimal() || u.Troco > Decimal() ? recebido + u.Desconto + u.Troco : Decimal();
        u.Titulo.FSaldo += recebido + u.Desconto;
        if (!nValor::IsNull(q->Fields(7)->Value()))
            u.DataDevTroco = nValor::AsDate(q->Fields(7)->Value(), L("DATADEVVALOR"));
        const QVariant conta = q->Fields(8)->Value();
        if (!nValor::IsNull(conta))
            SetCodigoConta(u, nValor::AsInteger(conta, L("CODIGOCAIXAPLANOCR")));
        u.Operacao = 0;
    }
    if (OrigemUnif.empty())
        return;
    // The stored lines are the spread of the receipts: they are made again from them, tied to their titles (a
    // receipt the spread refuses now keeps the stored lines as they are).
    auto origem = std::move(Origem);
    auto calculadas = std::move(OrigemCalc);
    Origem.clear();
    OrigemCalc.clear();
    try {
        for (const auto &u : OrigemUnif) {
            TnGerenciadorTitulosRecebFat g;
            g.Transacao = this;
            g.ContaUnificada = u.get();
            // The counterpart of a fee alone is the account its stored line credited.
            g.PerguntarContaCaixaTarifa = [&](int &codigoCaixaConta) {
                for (const auto &o : origem)
                    if (o->TipoMovimento == -1 && o->ValorConta == u->Tarifa) {
                        const QVariant cc = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("min(CODIGOCAIXACONTA)"),
                                                                           L("CODIGOCAIXAPLANO = ?"), {o->CodigoConta});
                        if (!nValor::IsNull(cc)) {
                            codigoCaixaConta = nValor::AsInteger(cc, L("CODIGOCAIXACONTA"));
                            return true;
                        }
                    }
                return false;
            };
            g.SetarTitulo();
        }
        // Each line made again takes the cheques and cost-centre shares of its stored line: the same account and
        // side, the same value first; each stored line gives them once.
        for (const bool mesmoValor : {true, false})
            for (const auto *lista : {&Origem, &OrigemCalc})
                for (const auto &c : *lista) {
                    if (!c->Cheques.empty() || !c->CentroCusto.empty())
                        continue;
                    bool tomou = false;
                    for (auto *antigas : {&origem, &calculadas})
                        for (auto &o : *antigas) {
                            if (tomou)
                                break;
                            if (!o || (o->Cheques.empty() && o->CentroCusto.empty()) ||
                                o->CodigoConta != c->CodigoConta || o->TipoMovimento != c->TipoMovimento ||
                                (mesmoValor && o->ValorTotal() != c->ValorTotal()))
                                continue;
                            c->Cheques = std::move(o->Cheques);
                            for (TnCheque &ch : c->Cheques)
                                ch.HashConta = c->HashCode;
                            c->ModoLcto = o->ModoLcto;
                            c->ChequePrevisao = o->ChequePrevisao;
                            c->CentroCusto = std::move(o->CentroCusto);
                            c->RateioAutomatico = o->RateioAutomatico;
                            o.reset();
                            tomou = true;
                        }
                }
        for (const auto *lista : {&Origem, &OrigemCalc})
            for (const auto &c : *lista)
                c->Operacao = 0;
    } catch (const EnException &) {
        Origem = std::move(origem);
        OrigemCalc = std::move(calculadas);
    }
    OrigemCurrent = Origem.empty() ? nullptr : Origem.front().get();
}
